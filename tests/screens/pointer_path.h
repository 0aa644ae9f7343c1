// Moves the scripted mouse pointer to exact screen pixels through the input's acceleration.
#pragma once

#include <cstdlib>

#include "support/journal_builder.h"

// Tracks where the pointer is, starting where the game starts it (0, 0).
class PointerPath {
public:
    explicit PointerPath(JournalBuilder& journal) : journal(journal) {}

    // Adds the frames that carry the pointer to (x, y): one frame for the doubled part of a long
    // move, then one-count steps, which are not accelerated.
    PointerPath& moveTo(int x, int y) {
        int dx = x - px;
        int dy = y - py;
        const int bigX = std::abs(dx / 2) > 6 ? dx / 2 : 0;
        const int bigY = std::abs(dy / 2) > 6 ? dy / 2 : 0;
        if (bigX || bigY) {
            journal.moveMouse(bigX, bigY).frames(1);
            dx -= 2 * bigX;
            dy -= 2 * bigY;
        }
        while (dx || dy) {
            const int stepX = dx > 0 ? 1 : dx < 0 ? -1 : 0;
            const int stepY = dy > 0 ? 1 : dy < 0 ? -1 : 0;
            journal.moveMouse(stepX, stepY).frames(1);
            dx -= stepX;
            dy -= stepY;
        }
        px = x;
        py = y;
        return *this;
    }

    // Moves there, waits the frame the buttons need to see it, then holds and releases the left button.
    PointerPath& clickAt(int x, int y) {
        moveTo(x, y);
        journal.frames(1).holdMouse(0).frames(1).liftMouse(0).frames(1);
        return *this;
    }

private:
    JournalBuilder& journal;
    int px = 0;
    int py = 0;
};
