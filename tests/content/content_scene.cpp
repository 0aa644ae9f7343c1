// The content tests' scene: the generated folder loaded and drawn the way the race draws it.
#include "content_scene.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/manifest.h"
#include "content_files.h"
#include "platform/gl_window.h"
#include "race/mines.h"
#include "race/race_world.h"
#include "race/taxi.h"
#include "scene/scene_draw.h"
#include "shell/lighting.h"
#include "shell/startup.h"

std::string assetFolder() {
    const char* folder = std::getenv("ZARVOLA_ASSETS");
    return folder ? folder : "";
}

float markerHeight() {
    // The count, then slot 0's x, y and z.
    const std::vector<uint8_t> bytes = readAssetBytes("harita/check.p");
    float y = 0;
    if (bytes.size() >= 16) std::memcpy(&y, bytes.data() + 8, sizeof y);
    return y;
}

bool openContentScene(std::string* failure) {
    std::string doku = assetFolder();
    if (doku.empty() || chdir((doku + "/..").c_str()) != 0) {
        *failure = "no generated asset folder at '" + doku + "'";
        return false;
    }
    if (!openGameWindow(1024, 768, "Araba Model Test", "GLWOY pencere")) {
        *failure = "no off-screen window";
        return false;
    }
    setupLighting();
    loadAssets();
    if (!scriptMessages().empty()) {
        *failure = "loading showed: " + scriptMessages().front().text;
        return false;
    }
    return true;
}

void drawRaceScene() {
    drawTown();
    // A few mines and the marker where the start view sees them.
    const float minePlaces[3][2] = {{-60, -60}, {250, -90}, {420, -20}};
    for (const auto& place : minePlaces) {
        Mine mine = {40, 5, place[0], 0, place[1], 0};
        drawMine(mine, RACE_TOWN_DROP);
    }
    drawCheckpointMarker(35, 180, markerHeight(), -240);
    enableColourMaterial();
    for (int car = 0; car < 7; ++car) {
        RaceWorld world;
        Taxi taxi;
        setupTaxi(world, taxi);
        taxi.x = 60.0f * car;
        drawTaxi(taxi, car);
    }
    RaceWorld world;
    Taxi player;
    setupTaxi(world, player);
    drawGuideArrow(player, 0);
}

void applyView(const ChaseView& view) {
    const float pitch = view.pitch * 0.017453292f;
    const float eye[3] = {view.x, view.height + 20, view.z + view.distance};
    gluLookAt(eye[0], eye[1], eye[2], eye[0], eye[1] + std::sin(pitch), eye[2] - std::cos(pitch), 0, 1, 0);
}

void applyView(const FreeView& view) {
    gluLookAt(view.eye[0], view.eye[1], view.eye[2], view.target[0], view.target[1], view.target[2],
              view.up[0], view.up[1], view.up[2]);
}

ChaseView chaseMode(int mode, float x, float z) {
    // Height above the car (less the 20 every mode adds), distance behind it and pitch; the game's
    // -90 of the view from above is clamped to -89.
    const float table[6][3] = {{0, 150, 0},   {400, 150, -60}, {500, 1, -89},
                               {0, 100, -15}, {-5, 70, -15},   {-20, 25, 0}};
    const float* m = table[mode];
    return {x, z, m[1], m[0], m[2]};
}

template <typename View>
Picture renderDrawing(const View& view, const std::function<void()>& draw) {
    glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    applyView(view);
    // A race frame starts as the last one left it: colour material on, the colour white, and so the
    // material white too, which the town is lit with (colour material off).
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glDisable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(1.0f, 1.0f, 1.0f);
    draw();
    glFinish();
    return scriptReadPicture();
}

template <typename View>
Picture renderScene(const View& view, bool withSpeedometer, float speed) {
    return renderDrawing(view, [&] {
        drawRaceScene();
        if (withSpeedometer) drawSpeedometer(speed);
    });
}

template Picture renderScene<ChaseView>(const ChaseView&, bool, float);
template Picture renderScene<FreeView>(const FreeView&, bool, float);
template Picture renderDrawing<ChaseView>(const ChaseView&, const std::function<void()>&);
template Picture renderDrawing<FreeView>(const FreeView&, const std::function<void()>&);

void keepPicture(const Picture& picture, const std::string& name) {
    writePng(picture, ::testing::TempDir() + "content-" + name + ".png");
}
