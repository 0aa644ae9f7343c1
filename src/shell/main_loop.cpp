// The game's start-up, frame and shut-down as a host calls them, the desktop loop, and the window
// procedure.
#include "audio/sound_system.h"
#include "input/controls.h"
#include "input/frame_record.h"
#include "input/help_lines.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "render/render.h"
#include "screens/menu_screens.h"
#include "screens/name_entry.h"
#include "shell/game_state.h"
#include "shell/player_controls.h"
#include "shell/race_screen.h"
#include "shell/record_board.h"
#include "shell/settings.h"
#include "shell/startup.h"

GameState gameState = MENU;
uint8_t nameEntryActive = 0;
RaceWorld raceWorld;
// The focus went away between the choice of a new race and its start: the race starts paused.
static bool raceStartsPaused = false;

void windowProc(const WindowEvent& event) {
    switch (event.type) {
        case WINDOW_EVENT_CLOSE:
            platformPostQuit();
            break;
        case WINDOW_EVENT_SIZE:
            renderResize(event.width, event.height);
            break;
        case WINDOW_EVENT_KEY_DOWN:
            if (event.key == 8 && nameEntryActive) nameEntry.backspace();
            break;
        case WINDOW_EVENT_CHAR:
            if (nameEntryActive) nameEntry.append(event.key);
            break;
        case WINDOW_EVENT_TOGGLE_FULL_SCREEN:
            // An input of the binding table; window_toggle's own keys act as they come.
            if (inputDevices.windowKeysEvent()) toggleFullScreen();
            break;
        case WINDOW_EVENT_FOCUS_LOST:
            // A race left unseen would run on without its player: it pauses as the Escape key pauses it.
            if (gameState == RACING) gameState = PAUSED;
            if (gameState == NEW_RACE) raceStartsPaused = true;
            break;
        default:
            break;
    }
}

// The state a screen's choice leads to; a frame without a choice keeps the state it ran in.
static void follow(const ScreenRequest& request) {
    switch (request.state) {
        case REQUEST_NONE:
            break;
        case REQUEST_NEW_RACE:
            gameState = NEW_RACE;
            break;
        case REQUEST_END_RACE:
            gameState = RACE_END;
            break;
        case REQUEST_RESUME:
            gameState = RACING;
            break;
        case REQUEST_TO_MENU:
            gameState = BACK_TO_MENU;
            break;
        case REQUEST_SAVE_SCORE:
            gameState = SAVE_SCORE;
            break;
    }
}

// The frame's record: the clock, the time step, slow motion and the window's size read once, here, and the
// controls (and the HUD's key help) read once through the binding table. Every step of the frame takes its
// time and size from it.
static FrameRecord readFrame() {
    FrameRecord frame;
    frame.clockMs = platformMilliseconds();
    inputDevices.update(frame.clockMs);
    frame.timeStep = glWindow.clock.frameTime;
    frame.slowMotion = glWindow.clock.slowMotion != 0;
    frame.fps = glWindow.clock.fps;
    frame.width = glWindow.width;
    frame.height = glWindow.height;
    frame.controls = readControls(inputDevices);
    frame.help = helpLines(inputDevices.bindings);
    return frame;
}

void runFrame() {
    serviceRecordBoard();
    const FrameRecord frame = readFrame();
    const Controls& controls = frame.controls;
    serviceSettingsKeys(controls);
    renderFitWindow();
    renderFinish();
    renderClearColour(0.5f, 0.6f, 0.8f, 1.0f);
    renderClear(false, true);
    soundSystem.serviceFrame(controls.horn);
    // The five drawing states show their picture; the one-step states draw nothing and leave the frame
    // clock alone.
    bool drawn = true;
    ScreenRequest request;
    switch (gameState) {
        case MENU:
            nameEntryActive = 0;
            request = runMenuFrame(raceWorld, frame);
            break;
        case NEW_RACE:
            resetRace(raceWorld);
            // A pause asked for in this one-step frame (a quick Escape as the race begins) is kept.
            gameState = raceStartsPaused || controls.pause ? PAUSED : RACING;
            raceStartsPaused = false;
            drawn = false;
            break;
        case PAUSED:
            request = runPauseFrame(frame);
            break;
        case RACING:
            runRaceFrame(raceWorld, frame);
            break;
        case RACE_END:
            decideRace(raceWorld);
            drawn = false;
            break;
        case GAME_OVER:
            request = runGameOverFrame(raceWorld, frame);
            break;
        case NAME_ENTRY:
            nameEntryActive = 1;
            request = runNameEntryFrame(raceWorld, frame);
            break;
        case BACK_TO_MENU:
            nameEntryActive = 0;
            resetRace(raceWorld);
            gameState = MENU;
            drawn = false;
            break;
        case SAVE_SCORE:
            saveScoreStep();
            drawn = false;
            break;
    }
    // "Exit" ends the game when the loop next takes an event: this frame still finishes and shows.
    if (request.quit) platformPostQuit();
    // Shown before the screen's choice takes effect: the picture belongs to the state that drew it.
    if (drawn) renderPresent();
    follow(request);
}

bool gameStartUp() {
    if (!startUp(1024, 768)) {
        glWindow.showWarning("Program acilamadi!");
        return false;
    }
    return true;
}

bool gameFrame() {
    WindowEvent event;
    while (platformPollEvent(&event)) {
        if (event.type == WINDOW_EVENT_QUIT) return false;
        windowProc(event);
    }
    runFrame();
    return true;
}

void gameShutDown() {
    finishPlayerSettings();
    renderReleaseWindow();
    glWindow.destroy();
    finishRecordBoard();
}

int gameMain() {
    if (!gameStartUp()) return 0;
    while (gameFrame()) {
    }
    gameShutDown();
    return 0;
}
