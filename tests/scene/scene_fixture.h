// A started game with no asset folder, the 3D view looking along -z, and the slots filled with flat test
// meshes.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>

#include "assets/manifest.h"
#include "platform/script.h"
#include "shell/startup.h"
#include "support/test_art.h"

class SceneTest : public testing::Test {
protected:
    void SetUp() override {
        scriptLoad(Journal{});
        ASSERT_TRUE(startUp(1024, 768));
        // Unlit, so that a texture shows exactly its colour times the current colour.
        glDisable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
    }

    // Clears to black, draws with the modelview at the identity (the eye at the origin looking along
    // -z) and returns the picture.
    Picture render(const std::function<void()>& draw) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(1, 1, 1);
        draw();
        return scriptReadPicture();
    }

    // Where an eye-space point lands on the 1024 by 768 picture under the game's 60-degree projection.
    static void screenOf(float x, float y, float z, int* sx, int* sy) {
        const float f = 1.7320508f;  // 1 / tan(30 degrees)
        *sx = int(512.0f + (f / (1024.0f / 768.0f)) * x / -z * 512.0f);
        *sy = int(384.0f - f * y / -z * 384.0f);
    }

    Rgb at(const Picture& p, float x, float y, float z) {
        int sx = 0, sy = 0;
        screenOf(x, y, z, &sx, &sy);
        return pixelAt(p, sx, sy);
    }

    TempFolder folder;
};

// Both windings, so the quad shows from either side.
inline Mesh twoSidedQuad(float x0, float y0, float x1, float y1, float z) {
    Mesh mesh = quadMesh(x0, y0, x1, y1, z);
    MeshGroup back = mesh.groups[0];
    for (size_t v = 0; v < back.positions.size() / 3; v += 3) {
        for (int k = 0; k < 3; ++k) std::swap(back.positions[3 * v + k], back.positions[3 * (v + 1) + k]);
    }
    mesh.groups.push_back(back);
    mesh.groupCount = 2;
    return mesh;
}

inline bool near(Rgb a, Rgb b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
