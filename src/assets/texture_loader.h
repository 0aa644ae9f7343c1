// The two loaders that turn a BMP file into a texture (TextureId and NO_TEXTURE come from render/).
#pragma once

#include <cstdint>

#include "render/render.h"

// A mipmapped, repeating texture from a BMP file; NO_TEXTURE when the file cannot be read.
TextureId loadMipmappedTexture(const char* path);
// A linear, edge-clamped texture without mipmaps (screen sprites); NO_TEXTURE when unreadable.
TextureId loadClampedTexture(const char* path);
