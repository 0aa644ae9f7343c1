// The HUD's key help, written from the binding table in force, so that it names the keys the player uses.
#pragma once

#include <cstdint>

struct Bindings;

constexpr int32_t HELP_LINE_CAPACITY = 128;

// The two help lines, as the HUD prints them. Their values here are the lines of the game's own keys.
struct HelpLines {
    char controls[HELP_LINE_CAPACITY] = "C-Camera,K-Horn,L.CTRL-Slow motion";  // camera, horn, slow motion
    char nextCar[HELP_LINE_CAPACITY] = "V- Other Car view";                    // next car
};

// The help lines for a binding table. Each action is named by its first keyboard key; an action with no
// keyboard key by its first other input (a pad's button, a mouse or joystick button), as "PAD Y"; the
// touch controls are never named, since the page shows them. An action with no input at all is left out.
HelpLines helpLines(const Bindings& bindings);
