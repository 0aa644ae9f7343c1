// The frame clock's tick: frame time, slow motion and the frames-per-second window.
#include "platform/frame_clock.h"

#include "platform/platform.h"

void FrameClock::tick() {
    float now = float(platformMilliseconds()) * 0.001f;
    frameTime = now - previousTime;
    if (slowMotion) frameTime *= 0.1f;
    previousTime = now;
    frameCount = frameCount + 1.0f;
    if (now - fpsWindowStart > 1.0f) {
        fps = frameCount / (now - fpsWindowStart);
        frameCount = 0.0f;
        fpsWindowStart = now;
    }
}
