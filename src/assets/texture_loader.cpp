// The two texture loaders: BMP file to mipmapped or clamped texture.
#include "assets/texture_loader.h"

#include "assets/bmp_decoder.h"

TextureId loadMipmappedTexture(const char* path) {
    ImageRecord image;
    if (!loadBmpImage(path, &image)) return NO_TEXTURE;
    return renderUploadMipmapped(image.width, image.height, image.pixels.data());
}

TextureId loadClampedTexture(const char* path) {
    ImageRecord image;
    if (!loadBmpImage(path, &image)) return NO_TEXTURE;
    return renderUploadClamped(image.width, image.height, image.pixels.data());
}
