// The GLSL ES 1.00 back end: the fixed pipeline's state kept on this side, its lighting, sphere map and
// texturing done by one shader pair, the matrix stacks, and the frame calls.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "render/gles2/gles2.h"

namespace gles2 {

// Table of GL entry points that loadApi fills; every call through it needs a successful renderInit
// first.
Api es;

namespace {

// The window's size, which the overlay spans.
int32_t windowWidth = 0;
int32_t windowHeight = 0;

// Column-major, as GL stores matrices.
struct Mat4 {
    float m[16];
};

Mat4 identity() {
    Mat4 r = {};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

// Column-major product a·b, so a vertex is moved by b first and a second; multiply(modelView, t)
// therefore applies t in the current local frame, as GL's own matrix calls do.
Mat4 multiply(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    return r;
}

// f is the cotangent of half the vertical angle: 60 degrees gives 1/tan(30°) ≈ 1.732, and the
// width is scaled down by the aspect.
Mat4 perspective(double fovyDegrees, double aspect, double zNear, double zFar) {
    const double f = 1.0 / std::tan(fovyDegrees * M_PI / 360.0);
    Mat4 r = {};
    r.m[0] = float(f / aspect);
    r.m[5] = float(f);
    // Together with m[14], this maps eye depth -zNear to -1 and -zFar to +1 after the divide by w,
    // which m[11] sets to -z.
    r.m[10] = float((zFar + zNear) / (zNear - zFar));
    r.m[11] = -1;
    r.m[14] = float(2 * zFar * zNear / (zNear - zFar));
    return r;
}

// Maps left..right, bottom..top and -zNear..-zFar onto -1..1; the overlay's 0..window size makes
// one unit one pixel.
Mat4 ortho(double left, double right, double bottom, double top, double zNear, double zFar) {
    Mat4 r = identity();
    r.m[0] = float(2 / (right - left));
    r.m[5] = float(2 / (top - bottom));
    r.m[10] = float(-2 / (zFar - zNear));
    r.m[12] = float(-(right + left) / (right - left));
    r.m[13] = float(-(top + bottom) / (top - bottom));
    r.m[14] = float(-(zFar + zNear) / (zFar - zNear));
    return r;
}

// The current colour, normal and texture coordinate, the switches, the blend and the bound texture: what
// renderSaveState keeps.
struct State {
    float colour[4] = {1, 1, 1, 1};
    float normal[3] = {0, 0, 1};
    float texCoord[2] = {0, 0};
    // Texturing starts on, so the shader samples whenever textureComplete accepts the bound
    // texture.
    bool texturing = true;
    bool lighting = false;
    bool colourMaterial = false;
    bool depthTest = false;
    bool sphereMap = false;
    bool culling = false;
    bool blending = false;
    BlendMode blendFunction = BLEND_ADD;
    TextureId texture = 0;
};

// Defaults are the fixed pipeline's: light 0 has white diffuse and specular, light 1 black, and
// the material is 0.2 ambient and 0.8 diffuse with no specular.
struct Lighting {
    bool on[2] = {false, false};
    float ambient[2][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}};
    float diffuse[2][4] = {{1, 1, 1, 1}, {0, 0, 0, 1}};
    float specular[2][4] = {{1, 1, 1, 1}, {0, 0, 0, 1}};
    float direction[2][3] = {{0, 0, 1}, {0, 0, 1}};  // eye space
    float materialAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
    float materialDiffuse[4] = {0.8f, 0.8f, 0.8f, 1};
    float materialSpecular[4] = {0, 0, 0, 1};
    float materialEmission[4] = {0, 0, 0, 1};
    float shininess = 0;
};

// Filled by buildProgram. lightOn holds one location per element because each is set on its own,
// while the other light arrays are sent as two elements from their first location.
struct Uniforms {
    GLint modelView, projection, normalMatrix, colour, lighting, sphereMap, texturing, sampler;
    GLint sceneAmbient, lightOn[2], lightAmbient, lightDiffuse, lightSpecular, lightDirection;
    GLint materialAmbient, materialDiffuse, materialSpecular, materialEmission, shininess;
};

// What the context holds now, as last sent: a draw sends only what differs. Switches and the blend
// take effect at the next draw, the only thing they act on here.
struct Sent {
    bool valid = false;  // false: nothing is known, everything is sent at the next draw
    Mat4 modelView;
    Mat4 projection;
    // The normal matrix last sent, compared after each model-view change.
    float normals[9];
    float colour[4];
    // Held as GLint so the bytewise compare in changed matches the value passed to Uniform1i.
    GLint lighting, sphereMap, texturing;
    Lighting lights;
    bool depthTest, culling, blending;
    BlendMode blendFunction;
    bool normalArray, texCoordArray;
    float normal[3];
    float texCoord[2];
    GLuint arrayBuffer, elementBuffer;
    GLuint texture;
};

State state;
// Only renderSaveState writes this and only renderRestoreState reads it; lights and matrices are
// not part of it.
State saved;
Lighting lights;
Sent sent;
// Both matrices are kept here and reach the shader only through sendState at a draw.
Mat4 modelView = identity();
Mat4 projection = identity();
// The projection stack is pushed and popped only by renderOverlay; the model-view stack only by
// renderPushMatrix and renderPopMatrix.
std::vector<Mat4> modelViewStack;
std::vector<Mat4> projectionStack;
GLuint program = 0;
// Holds the vertices drawVertices copies from client memory at each draw.
GLuint streamBuffer = 0;
Uniforms u;
// Kept in a file-scope string so the pointer renderExtensionList returns stays valid until its
// next call.
std::string extensions;

// The fixed pipeline's per-vertex lighting (two directional lights, a non-local viewer, the scene's
// ambient of 0.2) and its sphere-map texture coordinates, in eye space.
const char* const VERTEX_SHADER = R"(
attribute vec4 aPosition;
attribute vec3 aNormal;
attribute vec2 aTexCoord;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uColour;
uniform bool uLighting;
uniform bool uSphereMap;
uniform vec4 uSceneAmbient;
uniform bool uLightOn[2];
uniform vec4 uLightAmbient[2];
uniform vec4 uLightDiffuse[2];
uniform vec4 uLightSpecular[2];
uniform vec3 uLightDirection[2];
uniform vec4 uMaterialAmbient;
uniform vec4 uMaterialDiffuse;
uniform vec4 uMaterialSpecular;
uniform vec4 uMaterialEmission;
uniform float uShininess;
varying vec4 vColour;
varying vec2 vTexCoord;
void main() {
    vec4 eye = uModelView * aPosition;
    gl_Position = uProjection * eye;
    vec3 n = normalize(uNormalMatrix * aNormal);
    if (uLighting) {
        vec3 c = uMaterialEmission.rgb + uMaterialAmbient.rgb * uSceneAmbient.rgb;
        for (int i = 0; i < 2; ++i) {
            if (!uLightOn[i]) continue;
            vec3 l = normalize(uLightDirection[i]);
            float diffuse = dot(n, l);
            c += uMaterialAmbient.rgb * uLightAmbient[i].rgb;
            if (diffuse > 0.0) {
                c += diffuse * uMaterialDiffuse.rgb * uLightDiffuse[i].rgb;
                float highlight = max(dot(n, normalize(l + vec3(0.0, 0.0, 1.0))), 0.0);
                if (highlight > 0.0)
                    c += pow(highlight, uShininess) * uMaterialSpecular.rgb * uLightSpecular[i].rgb;
            }
        }
        vColour = clamp(vec4(c, uMaterialDiffuse.a), 0.0, 1.0);
    } else {
        vColour = clamp(uColour, 0.0, 1.0);
    }
    if (uSphereMap) {
        vec3 r = reflect(normalize(eye.xyz), n);
        float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
        vTexCoord = vec2(r.x / m + 0.5, r.y / m + 0.5);
    } else {
        vTexCoord = aTexCoord;
    }
}
)";

// Texture colour times the vertex colour (the fixed pipeline's modulate).
const char* const FRAGMENT_SHADER = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTexture;
uniform bool uTexturing;
varying vec4 vColour;
varying vec2 vTexCoord;
void main() {
    vec4 c = vColour;
    if (uTexturing) c *= texture2D(uTexture, vTexCoord);
    gl_FragColor = c;
}
)";

// Fetches every function GLES2_FUNCTIONS lists and keeps going after a missing one, so each
// missing name is reported; the result is false if any was missing.
bool loadApi() {
    bool complete = true;
#define GLES2_FETCH(type, name, symbol)                                      \
    es.name = reinterpret_cast<type>(platformGlProcAddress(symbol));         \
    if (!es.name) {                                                          \
        std::fprintf(stderr, "zarvola: the GL context has no %s\n", symbol); \
        complete = false;                                                    \
    }
    GLES2_FUNCTIONS(GLES2_FETCH)
#undef GLES2_FETCH
    return complete;
}

// On failure it logs up to 1023 characters of the info log; the link status checked in
// buildProgram is what decides success.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = es.CreateShader(kind);
    es.ShaderSource(shader, 1, &source, nullptr);
    es.CompileShader(shader);
    GLint ok = 0;
    es.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        es.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "zarvola: shader: %s\n", log);
    }
    return shader;
}

// Builds the one program every draw uses and leaves it current; the uniforms it sets once here are
// never sent again by sendState.
bool buildProgram() {
    program = es.CreateProgram();
    es.AttachShader(program, compile(GL_VERTEX_SHADER, VERTEX_SHADER));
    es.AttachShader(program, compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER));
    // Attribute locations must be bound before linking, since bindings take effect only at link;
    // this fixes the numbers pointAttributes and sendState use.
    es.BindAttribLocation(program, ATTRIBUTE_POSITION, "aPosition");
    es.BindAttribLocation(program, ATTRIBUTE_NORMAL, "aNormal");
    es.BindAttribLocation(program, ATTRIBUTE_TEX_COORD, "aTexCoord");
    es.LinkProgram(program);
    GLint ok = 0;
    es.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        es.GetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "zarvola: shader program: %s\n", log);
        return false;
    }
    // Uniform calls act on the current program, so it is made current before the setup values are
    // sent.
    es.UseProgram(program);
    // A name the linker dropped gives -1, and GL ignores uniform calls to location -1.
    auto at = [](const char* name) { return es.GetUniformLocation(program, name); };
    u = {at("uModelView"),        at("uProjection"),
         at("uNormalMatrix"),     at("uColour"),
         at("uLighting"),         at("uSphereMap"),
         at("uTexturing"),        at("uTexture"),
         at("uSceneAmbient"),     {at("uLightOn[0]"), at("uLightOn[1]")},
         at("uLightAmbient"),     at("uLightDiffuse"),
         at("uLightSpecular"),    at("uLightDirection"),
         at("uMaterialAmbient"),  at("uMaterialDiffuse"),
         at("uMaterialSpecular"), at("uMaterialEmission"),
         at("uShininess")};
    // The sampler reads texture unit 0, the unit renderBindTexture binds on.
    es.Uniform1i(u.sampler, 0);
    const float sceneAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
    // The scene ambient of 0.2 is sent once here and is fixed thereafter.
    es.Uniform4fv(u.sceneAmbient, 1, sceneAmbient);
    return true;
}

// The upper 3x3 of the model-view matrix, inverted and transposed: how normals turn.
void normalMatrix(const Mat4& a, float out[9]) {
    // Cofactors of the upper 3x3 of the column-major matrix; c00, c01 and c02 are those of its
    // first column's entries m[0], m[4] and m[8].
    const float* m = a.m;
    const float c00 = m[5] * m[10] - m[9] * m[6], c01 = m[9] * m[2] - m[1] * m[10],
                c02 = m[1] * m[6] - m[5] * m[2];
    const float c10 = m[8] * m[6] - m[4] * m[10], c11 = m[0] * m[10] - m[8] * m[2],
                c12 = m[4] * m[2] - m[0] * m[6];
    const float c20 = m[4] * m[9] - m[8] * m[5], c21 = m[8] * m[1] - m[0] * m[9],
                c22 = m[0] * m[5] - m[4] * m[1];
    // Expansion along the first column gives the determinant; a uniform scale of 2 gives 8, and
    // the result becomes 0.5 times the identity, which the shader's normalize undoes.
    float det = m[0] * c00 + m[4] * c01 + m[8] * c02;
    // A singular matrix leaves the cofactors unscaled instead of dividing by zero.
    if (det == 0) det = 1;
    // The cofactors over the determinant are the inverse's transpose, row by row here.
    const float inv[9] = {c00 / det, c01 / det, c02 / det, c10 / det, c11 / det,
                          c12 / det, c20 / det, c21 / det, c22 / det};
    // Writes the transposed inverse back column-major, the layout UniformMatrix3fv takes with
    // transpose off.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[c * 3 + r] = inv[r * 3 + c];
}

// Whether `now` differs from what was sent (or nothing was), taking it as sent.
template <typename T>
bool changed(T* last, const T& now) {
    // Compares bytes, not values: 0 and -0 differ here. Before the first full send (sent.valid
    // false) every value counts as changed.
    if (sent.valid && std::memcmp(last, &now, sizeof now) == 0) return false;
    // The record is updated before the caller sends, so callers must send whenever this returns
    // true.
    std::memcpy(last, &now, sizeof now);
    return true;
}

void setEnabled(GLenum capability, bool on) {
    if (on)
        es.Enable(capability);
    else
        es.Disable(capability);
}

void setArrayEnabled(GLuint attribute, bool on) {
    if (on)
        es.EnableVertexAttribArray(attribute);
    else
        es.DisableVertexAttribArray(attribute);
}

// ADD adds source to destination, TEXT weights by the source colour, MULTIPLY gives source times
// destination, and ALPHA blends by source alpha.
void sendBlendFunction(BlendMode mode) {
    switch (mode) {
        case BLEND_OFF:
        case BLEND_ADD:
            es.BlendFunc(GL_ONE, GL_ONE);
            break;
        case BLEND_TEXT:
            es.BlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
            break;
        case BLEND_MULTIPLY:
            es.BlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
        case BLEND_ALPHA:
            es.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

// The switches and the blend as the state holds them.
void sendSwitches() {
    if (changed(&sent.depthTest, state.depthTest)) setEnabled(GL_DEPTH_TEST, state.depthTest);
    if (changed(&sent.culling, state.culling)) setEnabled(GL_CULL_FACE, state.culling);
    if (changed(&sent.blending, state.blending)) setEnabled(GL_BLEND, state.blending);
    // The function is compared only while blending is on, so the record keeps the last one sent
    // during blending and is not disturbed while it is off.
    if (state.blending && changed(&sent.blendFunction, state.blendFunction))
        sendBlendFunction(state.blendFunction);
}

// Colour material copies the current colour into the material as it is set, and keeps it afterwards.
void followColour() {
    // With colour material off, the material is left as last copied or set by renderSetMaterial.
    if (!state.colourMaterial) return;
    std::memcpy(lights.materialAmbient, state.colour, sizeof state.colour);
    std::memcpy(lights.materialDiffuse, state.colour, sizeof state.colour);
}

}  // namespace

void setCurrentAttributes(const float normal[3], const float texCoord[2]) {
    // A null normal keeps the current one; texCoord is always read and must point at two floats.
    if (normal) std::memcpy(state.normal, normal, sizeof state.normal);
    std::memcpy(state.texCoord, texCoord, sizeof state.texCoord);
}

void translateModelView(float x, float y, float z) {
    gles2::renderTranslate(x, y, z);
}

TextureId boundTexture() {
    return state.texture;
}

// Skips the bind when the record shows the buffer already bound, which forgetBuffer must reset
// when a name is deleted.
void bindArrayBuffer(GLuint buffer) {
    if (changed(&sent.arrayBuffer, buffer)) es.BindBuffer(GL_ARRAY_BUFFER, buffer);
}

// Sends the uniforms, switches and vertex inputs that differ from what the context holds; each draw's
// own vertex layout is set by the caller after this.
void sendState(bool withNormals, bool withTexCoords) {
    // Switches go first; the uniforms after them need the program that buildProgram left current.
    sendSwitches();
    // The normal matrix follows the model-view matrix; most draws in a row share it.
    if (changed(&sent.modelView, modelView)) {
        es.UniformMatrix4fv(u.modelView, 1, GL_FALSE, modelView.m);
        float normals[9];
        normalMatrix(modelView, normals);
        if (changed(&sent.normals, normals)) es.UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normals);
    }
    if (changed(&sent.projection, projection)) es.UniformMatrix4fv(u.projection, 1, GL_FALSE, projection.m);
    if (changed(&sent.colour, state.colour)) es.Uniform4fv(u.colour, 1, state.colour);
    if (changed(&sent.lighting, GLint(state.lighting))) es.Uniform1i(u.lighting, state.lighting);
    if (changed(&sent.sphereMap, GLint(state.sphereMap))) es.Uniform1i(u.sphereMap, state.sphereMap);
    // Sampling needs both the switch and textureComplete's approval of the bound texture;
    // otherwise the fragment shader outputs the vertex colour alone.
    const GLint texturing = state.texturing && textureComplete(state.texture);
    if (changed(&sent.texturing, texturing)) es.Uniform1i(u.texturing, texturing);
    const Lighting& l = lights;
    Lighting& last = sent.lights;
    // Each light's on flag has its own location, so it is compared and sent one by one.
    for (int i = 0; i < 2; ++i)
        if (changed(&last.on[i], l.on[i])) es.Uniform1i(u.lightOn[i], l.on[i]);
    if (changed(&last.ambient, l.ambient)) es.Uniform4fv(u.lightAmbient, 2, &l.ambient[0][0]);
    if (changed(&last.diffuse, l.diffuse)) es.Uniform4fv(u.lightDiffuse, 2, &l.diffuse[0][0]);
    if (changed(&last.specular, l.specular)) es.Uniform4fv(u.lightSpecular, 2, &l.specular[0][0]);
    if (changed(&last.direction, l.direction)) es.Uniform3fv(u.lightDirection, 2, &l.direction[0][0]);
    if (changed(&last.materialAmbient, l.materialAmbient))
        es.Uniform4fv(u.materialAmbient, 1, l.materialAmbient);
    if (changed(&last.materialDiffuse, l.materialDiffuse))
        es.Uniform4fv(u.materialDiffuse, 1, l.materialDiffuse);
    if (changed(&last.materialSpecular, l.materialSpecular))
        es.Uniform4fv(u.materialSpecular, 1, l.materialSpecular);
    if (changed(&last.materialEmission, l.materialEmission))
        es.Uniform4fv(u.materialEmission, 1, l.materialEmission);
    if (changed(&last.shininess, l.shininess)) es.Uniform1f(u.shininess, l.shininess);

    // An attribute without an array takes its current value, as the fixed pipeline's current normal
    // and texture coordinate.
    if (changed(&sent.normalArray, withNormals)) setArrayEnabled(ATTRIBUTE_NORMAL, withNormals);
    // The current normal is sent only while the normal array is off; with it on the constant would
    // go unused.
    if (!withNormals && changed(&sent.normal, state.normal))
        es.VertexAttrib3f(ATTRIBUTE_NORMAL, state.normal[0], state.normal[1], state.normal[2]);
    if (changed(&sent.texCoordArray, withTexCoords)) setArrayEnabled(ATTRIBUTE_TEX_COORD, withTexCoords);
    if (!withTexCoords && changed(&sent.texCoord, state.texCoord))
        es.VertexAttrib2f(ATTRIBUTE_TEX_COORD, state.texCoord[0], state.texCoord[1]);
    // From here on, changed compares against the records instead of sending everything.
    sent.valid = true;
}

// Points the inputs at the bound array buffer: the position, then the normal and the texture
// coordinate where given, `stride` floats a vertex.
void pointAttributes(int32_t stride, int32_t positionSize, bool withNormals, bool withTexCoords) {
    // The stride in bytes: 8 floats a vertex gives 32.
    const GLsizei bytes = GLsizei(sizeof(float)) * stride;
    // Offsets are byte positions inside the bound array buffer, passed in pointer form as GL
    // requires.
    auto at = [](int32_t floats) { return reinterpret_cast<const void*>(sizeof(float) * size_t(floats)); };
    es.VertexAttribPointer(ATTRIBUTE_POSITION, positionSize, GL_FLOAT, GL_FALSE, bytes, at(0));
    // Layout is position, then normal, then texture coordinate; with 3 position floats and both
    // extras, the normal starts at byte 12 and the texture coordinate at byte 24.
    int32_t next = positionSize;
    if (withNormals) {
        es.VertexAttribPointer(ATTRIBUTE_NORMAL, 3, GL_FLOAT, GL_FALSE, bytes, at(next));
        next += 3;
    }
    // Without normals the texture coordinate follows the position directly, at float positionSize.
    if (withTexCoords) es.VertexAttribPointer(ATTRIBUTE_TEX_COORD, 2, GL_FLOAT, GL_FALSE, bytes, at(next));
}

void drawVertices(const float* base, int32_t stride, int32_t positionSize, bool withNormals,
                  bool withTexCoords, int32_t first, int32_t count) {
    // An empty or negative count sends nothing and draws nothing.
    if (count <= 0) return;
    sendState(withNormals, withTexCoords);
    // A null base draws from whatever array buffer is bound, its offsets counted from that
    // buffer's start.
    if (base) {
        bindArrayBuffer(streamBuffer);
        // Uploads from base through the last vertex drawn, since DrawArrays reads from vertex
        // `first`: stride 8, first 6, count 3 copies 8·9·4 = 288 bytes.
        es.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(float)) * stride * (first + count), base,
                      GL_STREAM_DRAW);
    }
    // Attribute pointers read the buffer bound at this call, so they are set after the bind above.
    pointAttributes(stride, positionSize, withNormals, withTexCoords);
    es.DrawArrays(GL_TRIANGLES, first, count);
}

void drawIndexed(GLuint vertexBuffer, GLuint indexBuffer, GLenum indexType, int32_t first, int32_t count) {
    if (count <= 0) return;
    // Indexed meshes always carry normals and texture coordinates, so both arrays are enabled.
    sendState(true, true);
    bindArrayBuffer(vertexBuffer);
    if (changed(&sent.elementBuffer, indexBuffer)) es.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // Mesh vertices hold MESH_VERTEX_FLOATS floats, with the position in the first three.
    pointAttributes(MESH_VERTEX_FLOATS, 3, true, true);
    // Any index type other than GL_UNSIGNED_SHORT is counted as four bytes: first 30 with shorts
    // starts at byte 60.
    const size_t indexBytes = indexType == GL_UNSIGNED_SHORT ? 2 : 4;
    es.DrawElements(GL_TRIANGLES, count, indexType,
                    reinterpret_cast<const void*>(size_t(first) * indexBytes));
}

void clipMatrix(float out[16]) {
    // Same order as the shader's uProjection * uModelView, giving the matrix that takes model
    // points to clip space.
    const Mat4 clip = multiply(projection, modelView);
    std::memcpy(out, clip.m, sizeof clip.m);
}

void useBuffers(GLuint arrayBuffer, GLuint elementBuffer) {
    bindArrayBuffer(arrayBuffer);
    if (changed(&sent.elementBuffer, elementBuffer)) es.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
}

// GL unbinds a deleted buffer, so a record pointing at it is reset to 0 to match, and a later
// buffer given the same name is bound again.
void forgetBuffer(GLuint buffer) {
    if (sent.arrayBuffer == buffer) sent.arrayBuffer = 0;
    if (sent.elementBuffer == buffer) sent.elementBuffer = 0;
}

// Each quad of four corners becomes two triangles, 0-1-2 and 0-2-3, `floats` floats a corner.
std::vector<float> quadsToTriangles(const float* corners, int32_t floats, int32_t cornerCount) {
    static const int ORDER[6] = {0, 1, 2, 0, 2, 3};
    std::vector<float> out;
    // Corners past the last full quad are dropped: 10 corners make 2 quads and 12 output corners.
    out.reserve(size_t(cornerCount / 4) * 6 * size_t(floats));
    for (int32_t q = 0; q + 3 < cornerCount; q += 4)
        for (int k : ORDER) out.insert(out.end(), corners + (q + k) * floats, corners + (q + k + 1) * floats);
    return out;
}

void renderSetWindowSize(int32_t width, int32_t height) {
    windowWidth = width;
    windowHeight = height;
}

// Resets the records before any GL call, so the first draw sends everything; state and lights
// return to their defaults, and the matrices are reset by renderResize at the end.
bool renderInit(int32_t width, int32_t height) {
    renderSetWindowSize(width, height);
    sent = Sent();
    // A missing entry point stops here, before any call through a null pointer.
    if (!loadApi() || !buildProgram()) return false;
    es.GenBuffers(1, &streamBuffer);
    state = State();
    lights = Lighting();
    // The position array stays enabled throughout; sendState switches only the normal and
    // texture-coordinate arrays.
    es.EnableVertexAttribArray(ATTRIBUTE_POSITION);
    es.ClearColor(0.5f, 0.6f, 0.8f, 1.0f);
    es.ClearDepthf(1.0f);
    es.DepthFunc(GL_LEQUAL);
    es.DepthMask(GL_TRUE);
    // Depth testing stays off until the first frame leaves overlay mode.
    es.Disable(GL_DEPTH_TEST);
    // With clockwise as front and front faces culled, culling keeps counter-clockwise triangles.
    es.FrontFace(GL_CW);
    es.CullFace(GL_FRONT);  // the only face culled
    // Drains any errors left by setup so later checks start clean.
    while (es.GetError() != GL_NO_ERROR) {
    }
    gles2::renderResize(width, height);
    return true;
}

void renderResize(int32_t width, int32_t height) {
    // A zero height becomes 1 so the aspect division stays finite.
    if (height == 0) height = 1;
    es.Viewport(0, 0, width, height);
    // 800 by 600 gives an aspect of 1.333; the depth range runs from 1 to 6000.
    projection = perspective(60.0, double(float(width) / float(height)), 1.0, 6000.0);
    // Resize also drops any model-view transform in place.
    modelView = identity();
}

void renderOverlay(bool enter) {
    if (enter) {
        // Only the projection is saved; the identity model-view set below is not undone when
        // leaving.
        projectionStack.push_back(projection);
        state.texturing = true;
        // Origin at the lower left, one unit per pixel of the size last given to
        // renderSetWindowSize.
        projection = ortho(0, windowWidth, 0, windowHeight, -10, 10);
        modelView = identity();
        state.depthTest = false;
    } else {
        // Leaving without a matching enter keeps the current projection.
        if (!projectionStack.empty()) {
            projection = projectionStack.back();
            projectionStack.pop_back();
        }
        state.depthTest = true;
    }
    // Overlay changes, in either direction, turn blending off; callers turn it on again with
    // renderBlend.
    state.blending = false;
}

void renderClearColour(float r, float g, float b, float a) {
    es.ClearColor(r, g, b, a);
}

void renderClear(bool withStencil, bool withColour) {
    // Depth is cleared in every case; without colour, the stencil flag is ignored.
    if (withColour && !withStencil)
        es.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    else if (withColour && withStencil)
        es.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    else
        es.Clear(GL_DEPTH_BUFFER_BIT);
}

void renderFinish() {
    es.Finish();
}

// ES 2 has several texture units in its core, so it answers for the desktop's multitexture extension.
const char* renderExtensionList() {
    const GLubyte* text = es.GetString(GL_EXTENSIONS);
    // A null reply is treated as an empty list, so the appended name is still returned.
    extensions = text ? reinterpret_cast<const char*>(text) : "";
    extensions += " GL_ARB_multitexture";
    return extensions.c_str();
}

void renderTexturing(bool on) {
    state.texturing = on;
}

void renderLighting(bool on) {
    state.lighting = on;
}

void renderColourMaterial(bool on) {
    state.colourMaterial = on;
    // Turning it on copies the current colour into the material at once.
    followColour();
}

void renderDepthTest(bool on) {
    state.depthTest = on;
}

void renderDepthWrite(bool on) {
    es.DepthMask(on ? GL_TRUE : GL_FALSE);
}

void renderSphereMap(bool on) {
    state.sphereMap = on;
}

void renderFaceCulling(bool on) {
    state.culling = on;
}

// BLEND_OFF only turns blending off and keeps the last function, so the next renderBlend with a
// mode sets its own.
void renderBlend(BlendMode mode) {
    state.blending = mode != BLEND_OFF;
    if (mode != BLEND_OFF) state.blendFunction = mode;
}

void renderColour(float r, float g, float b, float a) {
    state.colour[0] = r;
    state.colour[1] = g;
    state.colour[2] = b;
    state.colour[3] = a;
    // When colour material is on, the new colour also becomes the material's ambient and diffuse.
    followColour();
}

void renderSaveState() {
    saved = state;
}

void renderRestoreState() {
    state = saved;
    // Rebinds the saved texture so the context's binding matches the restored state.
    gles2::renderBindTexture(state.texture);
}

void renderPushMatrix() {
    modelViewStack.push_back(modelView);
}

void renderPopMatrix() {
    // Popping an empty stack leaves the matrix unchanged.
    if (modelViewStack.empty()) return;
    modelView = modelViewStack.back();
    modelViewStack.pop_back();
}

void renderLoadIdentity() {
    modelView = identity();
}

void renderTranslate(float x, float y, float z) {
    Mat4 t = identity();
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    // Post-multiplying moves along the current local axes, as glTranslate does.
    modelView = multiply(modelView, t);
}

void renderRotate(float degrees, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    // A zero-length axis leaves the matrix unchanged instead of dividing by zero.
    if (length == 0) return;
    x /= length;
    y /= length;
    z /= length;
    // Rotating 90 degrees about z gives c = 0, s = 1, so m[1] = 1 and m[4] = -1: x turns into y.
    const float a = degrees * float(M_PI) / 180.0f, c = std::cos(a), s = std::sin(a), k = 1 - c;
    Mat4 r = identity();
    r.m[0] = x * x * k + c;
    r.m[1] = y * x * k + z * s;
    r.m[2] = x * z * k - y * s;
    r.m[4] = x * y * k - z * s;
    r.m[5] = y * y * k + c;
    r.m[6] = y * z * k + x * s;
    r.m[8] = x * z * k + y * s;
    r.m[9] = y * z * k - x * s;
    r.m[10] = z * z * k + c;
    modelView = multiply(modelView, r);
}

void renderScale(float x, float y, float z) {
    Mat4 t = identity();
    t.m[0] = x;
    t.m[5] = y;
    t.m[10] = z;
    modelView = multiply(modelView, t);
}

void renderLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                  float upY, float upZ) {
    // f is the unit direction from eye to target.
    double f[3] = {double(targetX) - eyeX, double(targetY) - eyeY, double(targetZ) - eyeZ};
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& v : f) v /= fl;
    // side is f × up, normalized, and the corrected up is side × f, so the three are orthonormal.
    double side[3] = {f[1] * upZ - f[2] * upY, f[2] * upX - f[0] * upZ, f[0] * upY - f[1] * upX};
    const double sl = std::sqrt(side[0] * side[0] + side[1] * side[1] + side[2] * side[2]);
    for (double& v : side) v /= sl;
    const double up[3] = {side[1] * f[2] - side[2] * f[1], side[2] * f[0] - side[0] * f[2],
                          side[0] * f[1] - side[1] * f[0]};
    Mat4 m = identity();
    // Writes side, up and -f as the matrix's rows (element i*4+row is column i), the inverse of
    // the camera's rotation.
    for (int i = 0; i < 3; ++i) {
        m.m[i * 4 + 0] = float(side[i]);
        m.m[i * 4 + 1] = float(up[i]);
        m.m[i * 4 + 2] = float(-f[i]);
    }
    modelView = multiply(modelView, m);
    // The eye is translated to the origin after the rotation is in place, so this runs last.
    gles2::renderTranslate(-eyeX, -eyeY, -eyeZ);
}

void renderSetLight(int32_t index, const RenderLight& light) {
    // Any index other than 0 goes to the second light.
    const int i = index == 0 ? 0 : 1;
    std::memcpy(lights.ambient[i], light.ambient, sizeof light.ambient);
    std::memcpy(lights.diffuse[i], light.diffuse, sizeof light.diffuse);
    std::memcpy(lights.specular[i], light.specular, sizeof light.specular);
    // A direction turns with the model-view matrix of the moment, as GL takes it.
    const float* m = modelView.m;
    const float* p = light.position;
    // Only the position's x, y and z are turned by the upper 3x3 of the current model-view; its
    // fourth component is not read.
    for (int r = 0; r < 3; ++r) lights.direction[i][r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2];
    // Setting a light turns it on; only renderInit's reset of lights turns one off again.
    lights.on[i] = true;
}

void renderSetMaterial(const RenderMaterial& material) {
    // One colour feeds both ambient and diffuse, and its alpha becomes the lit vertex alpha in the
    // shader.
    std::memcpy(lights.materialAmbient, material.ambientAndDiffuse, sizeof material.ambientAndDiffuse);
    std::memcpy(lights.materialDiffuse, material.ambientAndDiffuse, sizeof material.ambientAndDiffuse);
    std::memcpy(lights.materialSpecular, material.specular, sizeof material.specular);
    std::memcpy(lights.materialEmission, material.emission, sizeof material.emission);
    lights.shininess = material.shininess;
}

void renderBindTexture(TextureId texture) {
    state.texture = texture;
    // The state's texture changes even when the context already has it bound and the call is
    // skipped.
    if (changed(&sent.texture, GLuint(texture))) es.BindTexture(GL_TEXTURE_2D, texture);
}

void forgetTexture(TextureId texture) {
    // Resets the record after deletion so a new texture with the same name is bound when next
    // asked for.
    if (sent.texture == texture) sent.texture = 0;
}

}  // namespace gles2
