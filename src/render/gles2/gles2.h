// The GLSL ES 1.00 back end: its functions, one for every call of render.h, and what its files share.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "render/render_backend.h"

namespace gles2 {
RENDER_CALLS(RENDER_DECLARE)

// The ES 2 entry points, fetched from the context at renderInit (nothing links an ES library).
#define GLES2_FUNCTIONS(X)                                                                       \
    X(PFNGLATTACHSHADERPROC, AttachShader, "glAttachShader")                                     \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, "glBindAttribLocation")                   \
    X(PFNGLBINDBUFFERPROC, BindBuffer, "glBindBuffer")                                           \
    X(PFNGLBINDTEXTUREPROC, BindTexture, "glBindTexture")                                        \
    X(PFNGLBLENDFUNCPROC, BlendFunc, "glBlendFunc")                                              \
    X(PFNGLBUFFERDATAPROC, BufferData, "glBufferData")                                           \
    X(PFNGLCLEARPROC, Clear, "glClear")                                                          \
    X(PFNGLCLEARCOLORPROC, ClearColor, "glClearColor")                                           \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf, "glClearDepthf")                                        \
    X(PFNGLCOMPILESHADERPROC, CompileShader, "glCompileShader")                                  \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, "glCreateProgram")                                  \
    X(PFNGLCREATESHADERPROC, CreateShader, "glCreateShader")                                     \
    X(PFNGLCULLFACEPROC, CullFace, "glCullFace")                                                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, "glDeleteBuffers")                                  \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, "glDeleteTextures")                               \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, "glDepthFunc")                                              \
    X(PFNGLDEPTHMASKPROC, DepthMask, "glDepthMask")                                              \
    X(PFNGLDISABLEPROC, Disable, "glDisable")                                                    \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray, "glDisableVertexAttribArray") \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, "glDrawArrays")                                           \
    X(PFNGLDRAWELEMENTSPROC, DrawElements, "glDrawElements")                                     \
    X(PFNGLENABLEPROC, Enable, "glEnable")                                                       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, "glEnableVertexAttribArray")    \
    X(PFNGLFINISHPROC, Finish, "glFinish")                                                       \
    X(PFNGLFRONTFACEPROC, FrontFace, "glFrontFace")                                              \
    X(PFNGLGENBUFFERSPROC, GenBuffers, "glGenBuffers")                                           \
    X(PFNGLGENTEXTURESPROC, GenTextures, "glGenTextures")                                        \
    X(PFNGLGETERRORPROC, GetError, "glGetError")                                                 \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, "glGetProgramiv")                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, "glGetProgramInfoLog")                      \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, "glGetShaderiv")                                        \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, "glGetShaderInfoLog")                         \
    X(PFNGLGETSTRINGPROC, GetString, "glGetString")                                              \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, "glGetUniformLocation")                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, "glLinkProgram")                                        \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, "glPixelStorei")                                        \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, "glShaderSource")                                     \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, "glTexImage2D")                                           \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, "glTexParameteri")                                  \
    X(PFNGLUNIFORM1IPROC, Uniform1i, "glUniform1i")                                              \
    X(PFNGLUNIFORM1FPROC, Uniform1f, "glUniform1f")                                              \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv, "glUniform3fv")                                           \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, "glUniform4fv")                                           \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv, "glUniformMatrix3fv")                         \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, "glUniformMatrix4fv")                         \
    X(PFNGLUSEPROGRAMPROC, UseProgram, "glUseProgram")                                           \
    X(PFNGLVERTEXATTRIB2FPROC, VertexAttrib2f, "glVertexAttrib2f")                               \
    X(PFNGLVERTEXATTRIB3FPROC, VertexAttrib3f, "glVertexAttrib3f")                               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, "glVertexAttribPointer")                \
    X(PFNGLVIEWPORTPROC, Viewport, "glViewport")

struct Api {
#define GLES2_POINTER(type, name, symbol) type name;
    GLES2_FUNCTIONS(GLES2_POINTER)
#undef GLES2_POINTER
};
extern Api es;

// Where the shader reads each vertex attribute.
enum Attribute : GLuint { ATTRIBUTE_POSITION = 0, ATTRIBUTE_NORMAL = 1, ATTRIBUTE_TEX_COORD = 2 };

// One interleaved vertex of a mesh: position, normal, texture coordinate.
constexpr int32_t MESH_VERTEX_FLOATS = 8;

// Draws `count` vertices from the bound array buffer (or client memory at `base` when none is bound):
// positions of `positionSize` floats, then the normal (when `withNormals`), then the texture coordinate
// (when `withTexCoords`), `stride` floats a vertex. The attributes not given take the current ones.
void drawVertices(const float* base, int32_t stride, int32_t positionSize, bool withNormals,
                  bool withTexCoords, int32_t first, int32_t count);
// Draws `count` indices of a mesh's index buffer, from index `first`, over its vertex buffer
// (interleaved mesh vertices).
void drawIndexed(GLuint vertexBuffer, GLuint indexBuffer, GLenum indexType, int32_t first, int32_t count);
// Projection times model-view, as the vertex stage applies them.
void clipMatrix(float out[16]);
// Binds buffers through the back end's record of what is bound (0 for none); a deleted buffer or
// texture is forgotten, as GL unbinds it.
void useBuffers(GLuint arrayBuffer, GLuint elementBuffer);
void forgetBuffer(GLuint buffer);
void forgetTexture(TextureId texture);
// The current normal (unless null) and texture coordinate, as the last vertex of a mesh leaves them.
void setCurrentAttributes(const float normal[3], const float texCoord[2]);
// Model-view matrix multiplications used by the text.
void translateModelView(float x, float y, float z);
// Turns quads (four corners each, `floats` a corner) into the two triangles each that ES draws.
std::vector<float> quadsToTriangles(const float* corners, int32_t floats, int32_t cornerCount);
// Whether `texture` holds an image: sampling one without makes the surface untextured, as GL 1.x does.
bool textureComplete(TextureId texture);
TextureId boundTexture();
}  // namespace gles2
