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

void loadAssets() {
    roadTexture = loadMipmappedTexture("doku/harita/yol/yol.bmp");
    grassTexture = loadMipmappedTexture("doku/harita/yol/cim.bmp");
    mapTexture = loadMipmappedTexture("doku/harita/harita.bmp");
    logoTexture = loadMipmappedTexture("doku/harita/yol/logo.bmp");
    buttonHotTexture = loadMipmappedTexture("doku/gui/dugmeb.bmp");
    buttonTexture = loadMipmappedTexture("doku/gui/dugmec.bmp");

    cursorTexture = loadClampedTexture("doku/gui/mouse.bmp");
    cursorMaskTexture = loadClampedTexture("doku/gui/mousem.bmp");
    panelTexture = loadClampedTexture("doku/gui/arka.bmp");

    roadMesh.loadFromFile("doku/harita/yol/yol.bin");
    grassMesh.loadFromFile("doku/harita/yol/cim.bin");
    logoMesh.loadFromFile("doku/harita/yol/logo.bin");
    fenceMesh.loadFromFile("doku/harita/yol/cit.bin");
    mineMesh.loadFromFile("doku/harita/yol/mayin.bin");

    TaxiModel& taxi = taxiModel;
    taxi.bodyTextures[0] = loadMipmappedTexture("doku/araba/taksi/taksi.bmp");
    taxi.bodyTextures[1] = loadMipmappedTexture("doku/araba/taksi/taksi1.bmp");
    taxi.bodyTextures[2] = loadMipmappedTexture("doku/araba/taksi/taksi2.bmp");
    taxi.bodyTextures[3] = loadMipmappedTexture("doku/araba/taksi/taksi3.bmp");
    taxi.bodyTextures[4] = loadMipmappedTexture("doku/araba/taksi/taksi4.bmp");
    taxi.bodyTextures[5] = loadMipmappedTexture("doku/araba/taksi/taksi5.bmp");
    taxi.bodyTextures[6] = loadMipmappedTexture("doku/araba/taksi/taksi6.bmp");
    taxi.lightTexture = loadMipmappedTexture("doku/araba/taksi/stop.bmp");
    taxi.shineTexture = loadMipmappedTexture("doku/efek/spec.bmp");
    taxi.arrowTexture = loadMipmappedTexture("doku/araba/extra/yon.bmp");
    taxi.markerTexture = loadMipmappedTexture("doku/araba/extra/topla.bmp");

    // Within each left/right pair of lights the right one is read first.
    taxi.body.loadFromFile("doku/araba/taksi/taksi_body.bin");
    taxi.rightWheel.loadFromFile("doku/araba/taksi/sagteker.bin");
    taxi.leftWheel.loadFromFile("doku/araba/taksi/solteker.bin");
    taxi.lettering.loadFromFile("doku/araba/taksi/parca/yazi.bin");
    taxi.rightStopLight.loadFromFile("doku/araba/taksi/parca/stopsag.bin");
    taxi.leftStopLight.loadFromFile("doku/araba/taksi/parca/stopsol.bin");
    taxi.rightBrakeLight.loadFromFile("doku/araba/taksi/parca/bstopsag.bin");
    taxi.leftBrakeLight.loadFromFile("doku/araba/taksi/parca/bstopsol.bin");
    taxi.bumper.loadFromFile("doku/araba/taksi/parca/tampon.bin");
    taxi.glass.loadFromFile("doku/araba/taksi/parca/cam.bin");
    taxi.rightHandbrakeLight.loadFromFile("doku/araba/taksi/parca/ystopsag.bin");
    taxi.leftHandbrakeLight.loadFromFile("doku/araba/taksi/parca/ystopsol.bin");
    taxi.arrow.loadFromFile("doku/araba/extra/yon.bin");
    taxi.marker.loadFromFile("doku/araba/extra/topla.bin");

    needleMesh.loadFromFile("doku/araba/extra/ibre.bin");
    dialMesh.loadFromFile("doku/araba/extra/iyuv.bin");
}
