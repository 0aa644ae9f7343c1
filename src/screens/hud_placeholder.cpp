// Placeholder HUD until the screens land: prints nothing.
#include "screens/hud.h"

void drawHud() {}
