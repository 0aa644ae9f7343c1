// Every texture and mesh slot of the game, and the loader that fills them at start-up.
#pragma once

// Loads every slot from doku/, in the manifest's order.
void loadAssets();
