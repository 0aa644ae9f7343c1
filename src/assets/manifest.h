// Every texture and mesh slot of the game, and the loader that fills them at start-up.
#pragma once

#include "assets/asset_files.h"
#include "assets/mesh.h"
#include "assets/texture_loader.h"

// Town and screen textures: 0 until loadAssets, NO_TEXTURE for an image that could not be read. Filled
// once by startUp, never reset.
extern TextureId roadTexture;
extern TextureId grassTexture;
extern TextureId mapTexture;  // the speedometer dial
extern TextureId logoTexture;
extern TextureId buttonHotTexture;   // a button under the pointer
extern TextureId buttonTexture;      // a button at rest
extern TextureId cursorTexture;      // clamped; added over the cut-out
extern TextureId cursorMaskTexture;  // clamped; multiplied into the screen
extern TextureId panelTexture;       // clamped; the screens' background panel

// Town and speedometer meshes: empty until loadAssets fills them, never reset.
extern Mesh roadMesh;
extern Mesh grassMesh;
extern Mesh logoMesh;
extern Mesh fenceMesh;
extern Mesh mineMesh;
extern Mesh needleMesh;
extern Mesh dialMesh;

constexpr int TAXI_BODY_TEXTURE_COUNT = 7;

// The taxi's parts and paints, shared by the player and every opponent.
struct TaxiModel {
    Mesh body;
    Mesh rightWheel;  // the two wheels on the +x side
    Mesh leftWheel;   // the two wheels on the -x side
    Mesh lettering;   // glows
    Mesh leftStopLight;
    Mesh rightStopLight;
    Mesh leftBrakeLight;
    Mesh rightBrakeLight;
    Mesh bumper;  // loaded, not drawn
    Mesh glass;   // sphere-mapped shine
    Mesh leftHandbrakeLight;
    Mesh rightHandbrakeLight;
    Mesh arrow;                                       // the guide arrow
    Mesh marker;                                      // the pick-up marker
    TextureId bodyTextures[TAXI_BODY_TEXTURE_COUNT];  // 0 is the player's paint, 1 to 6 the opponents'
    TextureId lightTexture;                           // every rear light
    TextureId shineTexture;                           // glass reflection
    TextureId arrowTexture;
    TextureId markerTexture;  // the marker and the mines
};

// The one taxi model; empty until loadAssets fills it, never reset.
extern TaxiModel taxiModel;

// One picture of the manifest, mipmapped or clamped as its row says; needs the current GL context.
TextureId loadPicture(PictureAsset id);
// Loads every slot from doku/, in the manifest's order; needs the current GL context. Once, by startUp.
void loadAssets();
