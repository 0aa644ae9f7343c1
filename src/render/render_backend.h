// The calls a render back end provides, one table per back end; render.cpp forwards every call of
// render.h to the table in use. Internal to render/.
#pragma once

#include "render/render.h"

// X(result, name, (parameters), (arguments)) for every call of render.h but renderUseBackend,
// renderPresent, renderFitWindow and renderReleaseWindow, which render.cpp makes of the surface steps
// below. render.cpp forwards the calls after renderInit as they are.
#define RENDER_CALLS(X)                                                   \
    X(bool, renderInit, (int32_t width, int32_t height), (width, height)) \
    RENDER_FORWARDED_CALLS(X)

#define RENDER_FORWARDED_CALLS(X)                                                                         \
    X(void, renderResize, (int32_t width, int32_t height), (width, height))                               \
    X(void, renderSetWindowSize, (int32_t width, int32_t height), (width, height))                        \
    X(void, renderOverlay, (bool enter), (enter))                                                         \
    X(void, renderClearColour, (float r, float g, float b, float a), (r, g, b, a))                        \
    X(void, renderClear, (bool withStencil, bool withColour), (withStencil, withColour))                  \
    X(void, renderFinish, (), ())                                                                         \
    X(const char*, renderExtensionList, (), ())                                                           \
    X(void, renderTexturing, (bool on), (on))                                                             \
    X(void, renderLighting, (bool on), (on))                                                              \
    X(void, renderColourMaterial, (bool on), (on))                                                        \
    X(void, renderDepthTest, (bool on), (on))                                                             \
    X(void, renderDepthWrite, (bool on), (on))                                                            \
    X(void, renderSphereMap, (bool on), (on))                                                             \
    X(void, renderFaceCulling, (bool on), (on))                                                           \
    X(void, renderBlend, (BlendMode mode), (mode))                                                        \
    X(void, renderColour, (float r, float g, float b, float a), (r, g, b, a))                             \
    X(void, renderSaveState, (), ())                                                                      \
    X(void, renderRestoreState, (), ())                                                                   \
    X(void, renderPushMatrix, (), ())                                                                     \
    X(void, renderPopMatrix, (), ())                                                                      \
    X(void, renderLoadIdentity, (), ())                                                                   \
    X(void, renderTranslate, (float x, float y, float z), (x, y, z))                                      \
    X(void, renderRotate, (float degrees, float x, float y, float z), (degrees, x, y, z))                 \
    X(void, renderScale, (float x, float y, float z), (x, y, z))                                          \
    X(void, renderLookAt,                                                                                 \
      (float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,        \
       float upY, float upZ),                                                                             \
      (eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ))                                       \
    X(void, renderSetLight, (int32_t index, const RenderLight& light), (index, light))                    \
    X(void, renderSetMaterial, (const RenderMaterial& material), (material))                              \
    X(TextureId, renderUploadMipmapped, (int32_t width, int32_t height, const uint8_t* rgb),              \
      (width, height, rgb))                                                                               \
    X(TextureId, renderUploadClamped, (int32_t width, int32_t height, const uint8_t* rgb),                \
      (width, height, rgb))                                                                               \
    X(void, renderBindTexture, (TextureId texture), (texture))                                            \
    X(void, renderDeleteTexture, (TextureId texture), (texture))                                          \
    X(MeshHandle, renderBuildMesh, (const MeshArrays* groups, int32_t groupCount), (groups, groupCount))  \
    X(void, renderDrawMesh, (MeshHandle mesh), (mesh))                                                    \
    X(void, renderDeleteMesh, (MeshHandle mesh), (mesh))                                                  \
    X(void, renderDrawTriangles, (const MeshArrays* groups, int32_t groupCount), (groups, groupCount))    \
    X(void, renderDrawQuads, (const float* positions, const float* texCoords, int32_t cornerCount),       \
      (positions, texCoords, cornerCount))                                                                \
    X(GlyphSetHandle, renderBuildGlyphs, (const float* positions, const float* texCoords, float advance), \
      (positions, texCoords, advance))                                                                    \
    X(void, renderDrawGlyphs,                                                                             \
      (GlyphSetHandle glyphs, const TextPlacement& at, const char* text, int32_t length),                 \
      (glyphs, at, text, length))                                                                         \
    X(void, renderDrawTextQuads,                                                                          \
      (const TextPlacement& at, const float* positions, const float* texCoords, int32_t cornerCount),     \
      (at, positions, texCoords, cornerCount))

// The game's surface in a window's drawable of another size (a window the player resized, full screen on
// a desktop of another size): the frames are drawn off screen at the surface's size and shown scaled,
// centred between black bars (platform/picture_rect.h). render.cpp calls these at the start of a frame and
// around the swap; the null back end draws nothing and so scales nothing.
// - surfaceFit: draws off screen from now on when the drawable is not the surface's size, into the window
//   when it is; the off-screen depth buffer matches the window's `depthBits`.
// - surfaceShow: before the swap, the off-screen picture scaled into the drawable on black. True when it
//   did, and then surfaceAfterSwap must follow the swap (it draws off screen again).
// - surfaceDrop: frees the off-screen surface; the context must still be current.
#define RENDER_SURFACE_CALLS(X)                                                                            \
    X(void, surfaceFit,                                                                                    \
      (int32_t surfaceWidth, int32_t surfaceHeight, int32_t drawableWidth, int32_t drawableHeight,         \
       int32_t depthBits),                                                                                 \
      (surfaceWidth, surfaceHeight, drawableWidth, drawableHeight, depthBits))                             \
    X(bool, surfaceShow, (int32_t drawableWidth, int32_t drawableHeight), (drawableWidth, drawableHeight)) \
    X(void, surfaceAfterSwap, (), ())                                                                      \
    X(void, surfaceDrop, (), ())

// Declares a back end's own functions inside its namespace: namespace gl1 { RENDER_CALLS(RENDER_DECLARE) }.
#define RENDER_DECLARE(result, name, parameters, arguments) result name parameters;

struct RenderBackend {
#define RENDER_ENTRY(result, name, parameters, arguments) result(*name) parameters;
    RENDER_CALLS(RENDER_ENTRY)
    RENDER_SURFACE_CALLS(RENDER_ENTRY)
#undef RENDER_ENTRY
};

// The back ends this build holds.
extern const RenderBackend GL1_RENDER_BACKEND;
// Every build has the null back end: it needs nothing from the system.
extern const RenderBackend NULL_RENDER_BACKEND;
#ifdef ZARVOLA_RENDER_GLES2
extern const RenderBackend GLES2_RENDER_BACKEND;
#endif
