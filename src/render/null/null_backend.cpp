// The null back end: every call of render.h accepted and nothing drawn, with no GL behind it. Replays that
// only need the race's outcome run on it with no window, no display server and no GL library.
#include "render/render_backend.h"

namespace null_render {
namespace {
// Handles are counted so that every texture, mesh and glyph set the game builds is a distinct, valid one.
uint32_t lastHandle = 0;

uint32_t nextHandle() {
    ++lastHandle;
    if (lastHandle == NO_TEXTURE) lastHandle = 1;
    return lastHandle;
}
}  // namespace

bool renderInit(int32_t, int32_t) {
    return true;
}
void renderResize(int32_t, int32_t) {}
void renderSetWindowSize(int32_t, int32_t) {}
void renderOverlay(bool) {}
void renderClearColour(float, float, float, float) {}
void renderClear(bool, bool) {}
void renderFinish() {}
// Multitexturing is what start-up asks for; with nothing drawn it is always there.
const char* renderExtensionList() {
    return "GL_ARB_multitexture";
}
void renderTexturing(bool) {}
void renderLighting(bool) {}
void renderColourMaterial(bool) {}
void renderDepthTest(bool) {}
void renderDepthWrite(bool) {}
void renderSphereMap(bool) {}
void renderFaceCulling(bool) {}
void renderBlend(BlendMode) {}
void renderColour(float, float, float, float) {}
void renderSaveState() {}
void renderRestoreState() {}
void renderPushMatrix() {}
void renderPopMatrix() {}
void renderLoadIdentity() {}
void renderTranslate(float, float, float) {}
void renderRotate(float, float, float, float) {}
void renderScale(float, float, float) {}
void renderLookAt(float, float, float, float, float, float, float, float, float) {}
void renderSetLight(int32_t, const RenderLight&) {}
void renderSetMaterial(const RenderMaterial&) {}
TextureId renderUploadMipmapped(int32_t, int32_t, const uint8_t*) {
    return nextHandle();
}
TextureId renderUploadClamped(int32_t, int32_t, const uint8_t*) {
    return nextHandle();
}
void renderBindTexture(TextureId) {}
void renderDeleteTexture(TextureId) {}
MeshHandle renderBuildMesh(const MeshArrays*, int32_t) {
    return nextHandle();
}
void renderDrawMesh(MeshHandle) {}
void renderDeleteMesh(MeshHandle) {}
void renderDrawTriangles(const MeshArrays*, int32_t) {}
void renderDrawQuads(const float*, const float*, int32_t) {}
GlyphSetHandle renderBuildGlyphs(const float*, const float*, float) {
    return nextHandle();
}
void renderDrawGlyphs(GlyphSetHandle, const TextPlacement&, const char*, int32_t) {}
void renderDrawTextQuads(const TextPlacement&, const float*, const float*, int32_t) {}
// Nothing is drawn, so nothing is ever scaled.
void surfaceFit(int32_t, int32_t, int32_t, int32_t, int32_t) {}
bool surfaceShow(int32_t, int32_t) {
    return false;
}
void surfaceAfterSwap() {}
void surfaceDrop() {}
}  // namespace null_render

const RenderBackend NULL_RENDER_BACKEND = {
#define RENDER_ENTRY(result, name, parameters, arguments) null_render::name,
    RENDER_CALLS(RENDER_ENTRY) RENDER_SURFACE_CALLS(RENDER_ENTRY)
#undef RENDER_ENTRY
};
