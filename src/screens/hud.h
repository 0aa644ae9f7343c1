// The HUD: frame rate, key help, standings, the watched car, slow motion, speed and time left.
#pragma once

// Prints every HUD line; the caller has switched the 2D overlay on.
void drawHud();
