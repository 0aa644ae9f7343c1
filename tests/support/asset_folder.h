// A working folder of a test's own whose doku/ holds the generated assets, for whole-game runs.
#pragma once

#include "support/test_art.h"

// A fresh working folder whose doku/ links every entry of the generated asset folder ($ZARVOLA_ASSETS),
// so that a saved high score lands in this test's own doku/ and nowhere else. Not ready() when there
// are no generated assets.
class AssetFolder {
public:
    AssetFolder();
    bool ready() const { return linked; }

private:
    TempFolder folder;
    bool linked = false;
};
