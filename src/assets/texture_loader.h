// Texture names and the two loaders that turn a BMP file into a GL texture.
#pragma once

#include <cstdint>

// An OpenGL texture name; NO_TEXTURE marks an image that was not read.
using TextureId = uint32_t;
constexpr TextureId NO_TEXTURE = 0xFFFFFFFFu;

// A mipmapped, repeating texture from a BMP file; NO_TEXTURE when the file cannot be read.
TextureId loadMipmappedTexture(const char* path);
// A linear, edge-clamped texture without mipmaps (screen sprites); NO_TEXTURE when unreadable.
TextureId loadClampedTexture(const char* path);
