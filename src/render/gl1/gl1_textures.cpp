// The GL 1.x back end: texture objects, mipmapped through GLU or a single clamped level.
#include <GL/gl.h>
#include <GL/glu.h>

#include "render/gl1/gl1.h"

namespace gl1 {

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace {

// Rows are tightly packed, so widths that are not a multiple of four need byte alignment.
TextureId newTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return name;
}

}  // namespace

TextureId renderUploadMipmapped(int32_t width, int32_t height, const uint8_t* rgb) {
    TextureId name = newTexture();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return name;
}

TextureId renderUploadClamped(int32_t width, int32_t height, const uint8_t* rgb) {
    TextureId name = newTexture();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

void renderBindTexture(TextureId texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
}

void renderDeleteTexture(TextureId texture) {
    if (texture == NO_TEXTURE) return;
    GLuint name = texture;
    glDeleteTextures(1, &name);
}

}  // namespace gl1
