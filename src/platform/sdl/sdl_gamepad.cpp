// Mapped game controllers: the first one attached is read whole each frame; others wait their turn.
#include "platform/sdl/sdl_gamepad.h"

#include <cstring>

namespace {
// The controller being read and its SDL instance id, which removal events name; sdlCloseGamepad
// resets both together.
SDL_GameController* controller = nullptr;
SDL_JoystickID controllerId = -1;

// Opens the lowest-indexed joystick SDL can map as a controller, stopping at the first open that
// succeeds; one that fails to open is skipped.
void openFirst() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller = SDL_GameControllerOpen(i);
        if (controller) controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    }
}

// Our button and axis orders are SDL's own, so one loop reads each.
static_assert(int(GAMEPAD_A) == SDL_CONTROLLER_BUTTON_A &&
                  int(GAMEPAD_DPAD_RIGHT) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
              "gamepad buttons follow SDL's order");
static_assert(int(GAMEPAD_LEFT_X) == SDL_CONTROLLER_AXIS_LEFTX &&
                  int(GAMEPAD_TRIGGER_RIGHT) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
              "gamepad axes follow SDL's order");
}  // namespace

bool sdlIsMappedController(int deviceIndex) {
    return SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_IsGameController(deviceIndex);
}

// Only the removal of the controller being read matters here; a newly attached controller is
// picked up by the next read.
void sdlGamepadEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEREMOVED && controller && event.cdevice.which == controllerId)
        sdlCloseGamepad();
}

bool sdlReadGamepad(GamepadSnapshot* state) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
    // A controller that is gone without its removal event reaching sdlGamepadEvent is caught here,
    // and the next mapped one is opened in the same call.
    if (controller && !SDL_GameControllerGetAttached(controller)) sdlCloseGamepad();
    if (!controller) openFirst();
    if (!controller) return false;
    SDL_GameControllerUpdate();
    std::memset(state, 0, sizeof *state);
    // A held button reads 0x80 and a free one 0, while axes keep SDL's signed 16-bit values.
    for (int b = 0; b < GAMEPAD_BUTTON_COUNT; ++b)
        state->buttons[b] = SDL_GameControllerGetButton(controller, SDL_GameControllerButton(b)) ? 0x80 : 0;
    for (int a = 0; a < GAMEPAD_AXIS_COUNT; ++a)
        state->axes[a] = SDL_GameControllerGetAxis(controller, SDL_GameControllerAxis(a));
    return true;
}

void sdlCloseGamepad() {
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
    controllerId = -1;
}
