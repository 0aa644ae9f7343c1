// The frame clock's tick: frame time, slow motion and the frames-per-second window.
#include "platform/frame_clock.h"

#include "platform/platform.h"

void FrameClock::tick() {
    const uint32_t now = platformMilliseconds();
    // Unsigned subtraction first: it stays right when the count wraps at 2^32.
    frameTime = float(now - previousMs) * 0.001f;
    if (slowMotion) frameTime *= 0.1f;
    previousMs = now;
    frameCount = frameCount + 1.0f;
    const float windowSeconds = float(now - fpsWindowStartMs) * 0.001f;
    if (windowSeconds > 1.0f) {
        fps = frameCount / windowSeconds;
        frameCount = 0.0f;
        fpsWindowStartMs = now;
    }
}
