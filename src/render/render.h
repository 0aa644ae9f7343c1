// The game's one drawing layer: frame, state, matrices, lights, textures, meshes, screen quads and text.
// Only render/ calls GL. A back end (gl1/: the fixed-function GL 1.x pipeline) implements these calls for
// one flavour of GL; everything above draws through them and never sees a GL name or header.
#pragma once

#include <cstdint>

// A texture of the back end; NO_TEXTURE marks an image that was not read. Binding it shows no image.
using TextureId = uint32_t;
constexpr TextureId NO_TEXTURE = 0xFFFFFFFFu;
// A mesh built once into the back end; 0 is none.
using MeshHandle = uint32_t;
// The 256 glyph quads of a font, built once into the back end; 0 is none.
using GlyphSetHandle = uint32_t;

// The back ends. gl1 draws unless another is chosen before the window opens.
enum RenderBackendKind {
    RENDER_BACKEND_GL1,    // the fixed-function GL 1.x pipeline
    RENDER_BACKEND_GLES2,  // GLSL ES 1.00 shaders and vertex buffers on an ES 2 context
    RENDER_BACKEND_NULL,   // draws nothing and needs no GL: for replays that want only the outcome
};
// False when this build has no such back end (the one in use stays).
bool renderUseBackend(RenderBackendKind kind);

// The frame.

// Default state for a new context (depth testing off until the first return from the overlay), then
// renderResize. Needs the window's context current.
bool renderInit(int32_t width, int32_t height);
// Viewport and the 60-degree perspective projection; a height of 0 counts as 1.
void renderResize(int32_t width, int32_t height);
// The window's size in pixels, which the 2D overlay spans; renderInit sets it from its own arguments.
void renderSetWindowSize(int32_t width, int32_t height);
// true: the 2D overlay projection (window pixels, origin bottom-left, depth test and blending off);
// false: back to the 3D projection with depth testing on.
void renderOverlay(bool enter);
void renderClearColour(float r, float g, float b, float a);
// Colour and depth (and stencil with `withStencil`); depth only when neither is asked for.
void renderClear(bool withStencil, bool withColour);
// Waits until everything sent so far is drawn.
void renderFinish();
// The game always draws at renderInit's size. When the window's drawable is another size (a window the
// player resized, full screen on a desktop of another size) the frames are drawn off screen and shown
// scaled, centred between black bars. This measures the drawable and draws off screen or into the window
// from now on, as it needs: at the start of every frame (renderInit and renderPresent also do it).
void renderFitWindow();
// Draws the window object's notice over the finished picture, shows it (scaled where the drawable is
// another size) and ticks the frame clock; once per drawing frame.
void renderPresent();
// Frees what the back end made for the window (the off-screen surface); before the window's context goes.
void renderReleaseWindow();
// The driver's extension names, one string separated by blanks; empty when none is reported.
const char* renderExtensionList();

// State. Each switch stays as set until switched again.

void renderTexturing(bool on);
void renderLighting(bool on);
// The current colour stands in for the front material's ambient and diffuse colours.
void renderColourMaterial(bool on);
void renderDepthTest(bool on);
void renderDepthWrite(bool on);
// Texture coordinates generated from the eye-space normal (sphere map): the shine of glass and metal.
void renderSphereMap(bool on);
// Front faces are culled (the game's triangles face away from their clockwise front).
void renderFaceCulling(bool on);

enum BlendMode {
    BLEND_OFF,
    BLEND_ADD,       // glow: the source added to the screen
    BLEND_TEXT,      // source colour over one minus source colour: black glyph backgrounds vanish
    BLEND_MULTIPLY,  // the screen multiplied by the source: panels and the cursor's mask
    BLEND_ALPHA,     // the source's alpha over the screen
};
void renderBlend(BlendMode mode);
void renderColour(float r, float g, float b, float a = 1.0f);
// Keeps the switches, the blend, the colour and the texture state, for a drawing that must leave the
// frame's state as it found it. Pairs do not nest.
void renderSaveState();
void renderRestoreState();

// The model-view matrix (the one drawing moves); angles in degrees.

void renderPushMatrix();
void renderPopMatrix();
void renderLoadIdentity();
void renderTranslate(float x, float y, float z);
void renderRotate(float degrees, float x, float y, float z);
void renderScale(float x, float y, float z);
// Multiplies the view from `eye` toward `target` with `up` onto the matrix.
void renderLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                  float upY, float upZ);

// Lights and material. Vectors are red, green, blue, alpha or x, y, z, w.

struct RenderLight {
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float position[4];  // w = 0: a direction; taken in eye space under the matrix current at the call
};
// Sets light `index` (0 or 1) and switches it on.
void renderSetLight(int32_t index, const RenderLight& light);

struct RenderMaterial {
    float ambientAndDiffuse[4];
    float specular[4];
    float shininess;
    float emission[4];
};
// The front faces' material.
void renderSetMaterial(const RenderMaterial& material);

// Textures, from RGB rows bottom row first, tightly packed; the new texture is left bound.

// Linear filtering over a full mipmap chain, repeating; sides need not be powers of two.
TextureId renderUploadMipmapped(int32_t width, int32_t height, const uint8_t* rgb);
// Linear, clamped to the edge, one level.
TextureId renderUploadClamped(int32_t width, int32_t height, const uint8_t* rgb);
void renderBindTexture(TextureId texture);
void renderDeleteTexture(TextureId texture);

// Meshes: groups of independent triangles, each vertex a texture coordinate, a normal and a position.

struct MeshArrays {
    const float* positions;  // x, y, z per vertex
    const float* normals;    // nx, ny, nz per vertex
    const float* texCoords;  // s, t per vertex
    int32_t vertexCount;
};
// Builds the groups into the back end; 0 when it cannot (no context). A group's one or two vertices after
// its last whole triangle draw nothing; the last vertex's texture coordinate and normal are left current
// by every draw, as if sent.
MeshHandle renderBuildMesh(const MeshArrays* groups, int32_t groupCount);
void renderDrawMesh(MeshHandle mesh);
void renderDeleteMesh(MeshHandle mesh);
// Sends the groups' vertices as they stand, for a mesh that has no handle.
void renderDrawTriangles(const MeshArrays* groups, int32_t groupCount);

// Screen quads and text.

// Quads of four corners each: x, y, z per corner, and s, t per corner unless `texCoords` is null.
void renderDrawQuads(const float* positions, const float* texCoords, int32_t cornerCount);

// Where a line of text goes: its pen start in overlay pixels and its scale.
struct TextPlacement {
    float x, y;
    float scaleX, scaleY, scaleZ;
};
// Builds 256 glyphs from four corners each (x, y and s, t per corner); after each glyph the pen moves
// `advance` to the right.
GlyphSetHandle renderBuildGlyphs(const float* positions, const float* texCoords, float advance);
// Draws `length` bytes of `text` with the glyph set, text-blended; leaves blending off and the matrix as
// it was.
void renderDrawGlyphs(GlyphSetHandle glyphs, const TextPlacement& at, const char* text, int32_t length);
// The same for a line already laid out as quads (x, y and s, t per corner), in one draw.
void renderDrawTextQuads(const TextPlacement& at, const float* positions, const float* texCoords,
                         int32_t cornerCount);
