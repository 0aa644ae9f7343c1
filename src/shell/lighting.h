// The one-time GL set-up of start-up: lights and material, and the extension the game needs.
#pragma once

// Lights and the front material, once at start-up while the model-view matrix is the identity.
void setupLighting();
// Checks the GL extension string for `name`; a missing one is reported and ends the game before its first
// frame.
void requireExtension(const char* name);
void loadMultitexture();
