// Random sessions: every frame's keys, pointer, text and window events drawn from one generator.
#include "soak/random_session.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <random>

#include "support/journal_builder.h"

namespace {

struct Rect {
    int x, y;
};

// The "Exit" buttons of the menu, the pause screen and the game-over screen (200 by 50), which would
// end the run; the pointer keeps a few pixels away from them.
constexpr Rect EXIT_BUTTONS[] = {{710, 460}, {430, 410}, {430, 490}};
constexpr int EXIT_MARGIN = 3;
constexpr int DETOUR_X = 415;

bool nearExit(int x, int y) {
    for (const Rect& r : EXIT_BUTTONS)
        if (x >= r.x - EXIT_MARGIN && x <= r.x + 200 + EXIT_MARGIN && y >= r.y - EXIT_MARGIN &&
            y <= r.y + 50 + EXIT_MARGIN)
            return true;
    return false;
}

// Every other button of the screens (menu, pause, game over, name entry), where a player's pointer
// heads now and then: a point inside it and how far up or down of it the pointer may stop.
struct Target {
    int x, y, spreadY;
};
constexpr Target BUTTON_TARGETS[] = {{810, 205, 15}, {810, 275, 15}, {810, 345, 15}, {810, 415, 15},
                                     {530, 275, 15}, {530, 355, 15}, {530, 472, 4},  {800, 675, 15}};

// The input's mouse acceleration: counts beyond 6 doubled, beyond 2 times 1.5, truncated.
int accelerated(int counts) {
    const int magnitude = std::abs(counts);
    if (magnitude > 6) return counts * 2;
    if (magnitude > 2) return int(counts * 1.5);
    return counts;
}

// Keys the game reads, with how likely each is to change (go down or come up) in a frame.
struct KeyOdds {
    int scan;
    double toggle;
};
const KeyOdds GAME_KEYS[] = {
    {SCAN_UP, 0.06},      {SCAN_DOWN, 0.04}, {SCAN_LEFT, 0.06}, {SCAN_RIGHT, 0.06}, {SCAN_W, 0.02},
    {SCAN_A, 0.02},       {SCAN_S, 0.02},    {SCAN_D, 0.02},    {SCAN_SPACE, 0.02}, {SCAN_ENTER, 0.02},
    {SCAN_ESCAPE, 0.005}, {SCAN_C, 0.02},    {SCAN_V, 0.02},    {SCAN_K, 0.02},     {SCAN_LEFT_CTRL, 0.01},
};

class SessionWriter {
public:
    explicit SessionWriter(uint32_t randomState) : random(randomState) {}

    Journal write(int frames, std::vector<PointerAt>* pointers) {
        // Into the middle of the screen first, in a frame of its own: the pointer starts at the corner.
        journal.moveMouse(200, 150).frames(1);
        // M twice (mute, then sound again) while warming up: the software GL driver builds and keeps
        // what the volume notice's drawing needs the first time it is shown, which would otherwise
        // read as heap growth whenever a random M comes after the warm-up.
        constexpr int SCAN_M = 50;
        journal.hold(SCAN_M).frames(1).lift(SCAN_M).frames(5).hold(SCAN_M).frames(1).lift(SCAN_M).frames(5);
        pointerX = 400;
        pointerY = 300;
        // One pointer position for the first frame and each of the twelve M frames.
        if (pointers) pointers->insert(pointers->end(), 13, {pointerX, pointerY});
        while (journal.frameCount() < frames) {
            if (phaseLeft == 0) choosePhase();
            --phaseLeft;
            oneFrame();
            if (pointers) pointers->push_back({pointerX, pointerY});
        }
        Journal out = journal.journal();
        out.frames.resize(size_t(frames));
        return out;
    }

private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p; }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

    // Play at ordinary frame times, or a stretch of one-second frames in which a race runs out.
    void choosePhase() {
        fast = chance(0.5);
        phaseLeft = fast ? between(500, 1200) : between(100, 800);
    }

    void toggle(int scan, bool* down, bool joystick = false) {
        *down = !*down;
        if (joystick)
            *down ? journal.holdJoystick(scan) : journal.liftJoystick(scan);
        else
            *down ? journal.hold(scan) : journal.lift(scan);
    }

    void oneFrame() {
        journal.step(fast ? 1000 : chance(0.01) ? 0 : uint32_t(between(5, 60)));
        for (const KeyOdds& key : GAME_KEYS) {
            // Escape seldom in a fast stretch, so that a race in it can run out.
            const double odds = fast && key.scan == SCAN_ESCAPE ? key.toggle / 5 : key.toggle;
            if (chance(odds)) toggle(key.scan, &keyDown[key.scan]);
        }
        if (chance(0.02)) {
            const int scan = between(2, 88);
            toggle(scan, &keyDown[scan]);
        }
        if (focusLost > 0) {
            // Every device is lost for the frame, so its pointer movement would be lost with it; so
            // may be the frames that take the devices back.
            if (--focusLost == 0) {
                journal.focus(true);
                stillFrames = 3;
            }
        } else if (stillFrames > 0) {
            --stillFrames;
        } else if (chance(0.001)) {
            // This frame already goes without focus, and without pointer movement.
            focusLost = between(1, 5);
            journal.focus(false);
        } else {
            movePointer();
            for (int button = 0; button < 3; ++button)
                // Nor clicks on "Back Menu", though a held button may come up.
                if ((!fast || mouseDown[button]) && chance(button == 0 ? 0.04 : 0.01)) {
                    mouseDown[button] = !mouseDown[button];
                    mouseDown[button] ? journal.holdMouse(button) : journal.liftMouse(button);
                }
        }
        if (chance(0.03)) {
            std::string text;
            for (int n = between(1, 4); n > 0; --n) text += char(between(1, 255));
            journal.type(text);
        }
        if (chance(0.01)) journal.backspace();
        if (chance(0.0005)) journal.resizeTo(between(100, 1024), between(0, 768));
        if (chance(0.0005)) {
            joystickPlugged = !joystickPlugged;
            journal.joystick(joystickPlugged);
            if (!joystickPlugged)
                for (bool& b : joystickDown) b = false;
        }
        if (joystickPlugged && chance(0.03)) {
            const int button = between(0, JOYSTICK_BUTTON_COUNT - 1);
            toggle(button, &joystickDown[button], true);
        }
        journal.frames(1);
    }

    void movePointer() {
        if (chance(0.01)) {
            const Target& target = BUTTON_TARGETS[between(0, int(std::size(BUTTON_TARGETS)) - 1)];
            targetX = target.x + between(-60, 60);
            targetY = target.y + between(-target.spreadY, target.spreadY);
            headingFrames = 300;
            detour = false;
        }
        if (headingFrames > 0) {
            --headingFrames;
            headForTarget();
            return;
        }
        if (chance(0.3)) tryMove(between(-20, 20), between(-20, 20));
    }

    // A step toward the target; round the exit buttons by the column left of them all (x 415), from
    // which every button row can be reached sideways.
    void headForTarget() {
        if (detour && pointerX <= DETOUR_X + 3) detour = false;
        if (!detour) {
            const int dx = stepToward(pointerX, targetX), dy = stepToward(pointerY, targetY);
            if (dx == 0 && dy == 0) {
                headingFrames = 0;
                return;
            }
            if (tryMove(dx, dy) || (dx && tryMove(dx, 0)) || (dy && tryMove(0, dy))) return;
            detour = true;
        }
        if (!tryMove(stepToward(pointerX, DETOUR_X), 0)) headingFrames = 0;
    }

    // Counts that bring the pointer closer to `to`: big (doubled) far away, single counts near it.
    static int stepToward(int from, int to) {
        const int d = std::clamp((to - from) / 2, -20, 20);
        if (std::abs(d) > 3) return d;
        return (to > from) - (to < from);
    }

    // Makes the move unless it would leave the window or come near an exit button.
    bool tryMove(int dx, int dy) {
        const int x = pointerX + accelerated(dx), y = pointerY + accelerated(dy);
        // Inside the pointer's rectangle (the window less 10 by 5 pixels), where nothing clamps it.
        if (x < 5 || y < 5 || x > 1005 || y > 755 || nearExit(x, y)) return false;
        journal.moveMouse(dx, dy);
        pointerX = x;
        pointerY = y;
        return true;
    }

    std::mt19937 random;
    JournalBuilder journal{1000, 20};
    bool fast = false;
    int phaseLeft = 0;
    int focusLost = 0;
    int stillFrames = 0;  // frames without pointer movement after the focus comes back
    int pointerX = 0, pointerY = 0;
    int headingFrames = 0;  // frames left on the way to (targetX, targetY)
    int targetX = 0, targetY = 0;
    bool detour = false;  // going round the exit buttons first
    bool keyDown[KEYBOARD_SNAPSHOT_SIZE] = {};
    bool mouseDown[3] = {};
    bool joystickPlugged = false;
    bool joystickDown[JOYSTICK_BUTTON_COUNT] = {};
};

}  // namespace

Journal randomSession(int frames, uint32_t randomState, std::vector<PointerAt>* pointers) {
    if (pointers) pointers->clear();
    Journal journal = SessionWriter(randomState).write(frames, pointers);
    if (pointers) pointers->resize(size_t(frames));
    return journal;
}
