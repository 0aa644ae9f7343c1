// The asset slots and loadAssets, which fills them in the manifest's fixed order.
#include "assets/manifest.h"

TextureId roadTexture;
TextureId grassTexture;
TextureId mapTexture;
TextureId logoTexture;
TextureId buttonHotTexture;
TextureId buttonTexture;
TextureId cursorTexture;
TextureId cursorMaskTexture;
TextureId panelTexture;

Mesh roadMesh;
Mesh grassMesh;
Mesh logoMesh;
Mesh fenceMesh;
Mesh mineMesh;
Mesh needleMesh;
Mesh dialMesh;

TaxiModel taxiModel;

TextureId loadPicture(PictureAsset id) {
    const PictureFile& file = PICTURE_FILES[id];
    return file.clamped ? loadClampedTexture(file.path) : loadMipmappedTexture(file.path);
}

void loadAssets() {
    roadTexture = loadPicture(PICTURE_ROAD);
    grassTexture = loadPicture(PICTURE_GRASS);
    mapTexture = loadPicture(PICTURE_DIAL);
    logoTexture = loadPicture(PICTURE_LOGO);
    buttonHotTexture = loadPicture(PICTURE_BUTTON_HOT);
    buttonTexture = loadPicture(PICTURE_BUTTON);

    cursorTexture = loadPicture(PICTURE_CURSOR);
    cursorMaskTexture = loadPicture(PICTURE_CURSOR_MASK);
    panelTexture = loadPicture(PICTURE_PANEL);

    roadMesh.loadFromFile(MESH_FILES[MESH_ROAD].path);
    grassMesh.loadFromFile(MESH_FILES[MESH_GRASS].path);
    logoMesh.loadFromFile(MESH_FILES[MESH_LOGO].path);
    fenceMesh.loadFromFile(MESH_FILES[MESH_FENCE].path);
    mineMesh.loadFromFile(MESH_FILES[MESH_MINE].path);

    TaxiModel& taxi = taxiModel;
    taxi.bodyTextures[0] = loadPicture(PICTURE_TAXI);
    taxi.bodyTextures[1] = loadPicture(PICTURE_TAXI_1);
    taxi.bodyTextures[2] = loadPicture(PICTURE_TAXI_2);
    taxi.bodyTextures[3] = loadPicture(PICTURE_TAXI_3);
    taxi.bodyTextures[4] = loadPicture(PICTURE_TAXI_4);
    taxi.bodyTextures[5] = loadPicture(PICTURE_TAXI_5);
    taxi.bodyTextures[6] = loadPicture(PICTURE_TAXI_6);
    taxi.lightTexture = loadPicture(PICTURE_LIGHTS);
    taxi.shineTexture = loadPicture(PICTURE_SHINE);
    taxi.arrowTexture = loadPicture(PICTURE_ARROW);
    taxi.markerTexture = loadPicture(PICTURE_MARKER);

    // Within each left/right pair of lights the right one is read first.
    taxi.body.loadFromFile(MESH_FILES[MESH_TAXI_BODY].path);
    taxi.rightWheel.loadFromFile(MESH_FILES[MESH_RIGHT_WHEEL].path);
    taxi.leftWheel.loadFromFile(MESH_FILES[MESH_LEFT_WHEEL].path);
    taxi.lettering.loadFromFile(MESH_FILES[MESH_LETTERING].path);
    taxi.rightStopLight.loadFromFile(MESH_FILES[MESH_RIGHT_STOP_LIGHT].path);
    taxi.leftStopLight.loadFromFile(MESH_FILES[MESH_LEFT_STOP_LIGHT].path);
    taxi.rightBrakeLight.loadFromFile(MESH_FILES[MESH_RIGHT_BRAKE_LIGHT].path);
    taxi.leftBrakeLight.loadFromFile(MESH_FILES[MESH_LEFT_BRAKE_LIGHT].path);
    taxi.bumper.loadFromFile(MESH_FILES[MESH_BUMPER].path);
    taxi.glass.loadFromFile(MESH_FILES[MESH_GLASS].path);
    taxi.rightHandbrakeLight.loadFromFile(MESH_FILES[MESH_RIGHT_HANDBRAKE_LIGHT].path);
    taxi.leftHandbrakeLight.loadFromFile(MESH_FILES[MESH_LEFT_HANDBRAKE_LIGHT].path);
    taxi.arrow.loadFromFile(MESH_FILES[MESH_ARROW].path);
    taxi.marker.loadFromFile(MESH_FILES[MESH_MARKER].path);

    needleMesh.loadFromFile(MESH_FILES[MESH_NEEDLE].path);
    dialMesh.loadFromFile(MESH_FILES[MESH_DIAL].path);
}
