// The frame clock's tick: the time step of the next frame and the frames-per-second window.
#include "platform/frame_clock.h"

#include "platform/platform.h"

namespace {
// Below this count both readings are exact as floats, and the step is worked out as it always was, so
// recorded runs keep their bits. Above it (Windows counts from boot) only the whole-millisecond
// difference becomes a float, which stays right after days of uptime and across the 32-bit wrap.
constexpr uint32_t EXACT_FLOAT_MS = 1u << 24;

float secondsBetween(uint32_t earlier, uint32_t later) {
    if (earlier < EXACT_FLOAT_MS && later < EXACT_FLOAT_MS && later >= earlier)
        return float(later) * 0.001f - float(earlier) * 0.001f;
    return float(later - earlier) * 0.001f;
}
}  // namespace

void FrameClock::tick() {
    const uint32_t now = platformMilliseconds();
    frameTime = secondsBetween(previousMs, now);
    if (slowMotion) frameTime *= 0.1f;
    previousMs = now;
    frameCount = frameCount + 1.0f;
    const float windowSeconds = secondsBetween(fpsWindowStartMs, now);
    if (windowSeconds > 1.0f) {
        fps = frameCount / windowSeconds;
        frameCount = 0.0f;
        fpsWindowStartMs = now;
    }
}
