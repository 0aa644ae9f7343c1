// The speedometer's geometry, shared by the game's drawing and the asset generator's dial and needle.
#pragma once

// A point in eye space, under the game's 60-degree perspective.
struct DialPoint {
    float x, y, z;
};

// Where the needle's pivot and the dial mesh's origin are drawn.
constexpr DialPoint NEEDLE_AT = {800.0f, -600.0f, -1500.0f};
constexpr DialPoint DIAL_AT = {620.0f, -450.0f, -1100.0f};

// The needle stands at NEEDLE_REST_DEGREES (counter-clockwise from +x) at speed 0 and turns
// clockwise by NEEDLE_DEGREES_PER_SPEED for every unit of speed: 0 degrees at 300, -90 at 1200.
constexpr float NEEDLE_REST_DEGREES = 30.0f;
constexpr float NEEDLE_DEGREES_PER_SPEED = 0.1f;

// The highest speed the dial is labelled with. Each axis of the player's speed is held at 1125
// forward, so the speedometer reads sqrt(2) * 1125 = 1591 at full speed, plus one frame's push of
// 300 * dt on each axis, taken before the limit: 1605 at 30 frames a second, 1650 at 7. The scale
// runs on to 1800, which a frame as slow as a quarter of a second still stays under.
constexpr float DIAL_TOP_SPEED = 1800.0f;

// How far the needle has turned from rest at `speed`, in degrees.
inline float needleTurn(float speed) {
    return speed * NEEDLE_DEGREES_PER_SPEED;
}
// The needle's angle on screen at `speed`, counter-clockwise from +x in degrees.
inline float needleDegrees(float speed) {
    return NEEDLE_REST_DEGREES - needleTurn(speed);
}
