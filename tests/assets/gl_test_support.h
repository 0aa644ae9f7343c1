// Test helpers for drawing tests: the game window opened headless, pictures written as BMP files.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gl_window.h"
#include "platform/script.h"
#include "render/render.h"
#include "shell/startup.h"

using Colour = std::array<uint8_t, 3>;

// The game's own window and context (off-screen), in the 2D overlay, cleared to `background`.
inline bool openOverlay(Colour background = {0, 0, 0}) {
    if (!glWindow.hasContext && !openGameWindow(1024, 768, "Araba Model Test", "GLWOY pencere")) return false;
    glClearColor(background[0] / 255.0f, background[1] / 255.0f, background[2] / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderOverlay(true);
    return true;
}

inline std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + name;
}

// Writes a 24-bit bottom-up BMP of `rgb` (rows given top row first, tightly packed).
inline bool writeBmp(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    int stride = (width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    out = {'B', 'M'};
    put32(uint32_t(54 + stride * height));
    put32(0);
    put32(54);
    put32(40);
    put32(uint32_t(width));
    put32(uint32_t(height));
    put32(1 | 24 << 16);
    for (int i = 0; i < 6; ++i) put32(0);
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[size_t(row * width + x) * 3];
            out.insert(out.end(), {p[2], p[1], p[0]});
        }
        out.resize(out.size() + size_t(stride - width * 3), 0);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

// A picture painted cell by cell: `colourAt(x, rowFromTop)`.
template <typename ColourAt>
std::vector<uint8_t> paint(int width, int height, ColourAt colourAt) {
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Colour c = colourAt(x, y);
            for (uint8_t channel : c) rgb[i++] = channel;
        }
    return rgb;
}

inline Colour pixel(const Picture& p, int x, int yFromTop) {
    const uint8_t* c = p.at(x, yFromTop);
    return {c[0], c[1], c[2]};
}

// Colours compared within a small tolerance (dithering, filtering).
inline ::testing::AssertionResult near(Colour actual, Colour expected, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance)
            return ::testing::AssertionFailure() << "(" << int(actual[0]) << ", " << int(actual[1]) << ", "
                                                 << int(actual[2]) << ") is not (" << int(expected[0]) << ", "
                                                 << int(expected[1]) << ", " << int(expected[2]) << ")";
    return ::testing::AssertionSuccess();
}
