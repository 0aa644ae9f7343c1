/* Reads a rectangle of an X screen dump (Xvfb -fbdir, 32-bit XWD): its mean brightness (0..255); with
   "pointer", how many of its pixels have the game pointer's orange; with "white", how many are white
   (the HUD's text). A small native tool, since the smoke
   tests ask it many times a second on a machine whose every core may be busy.
   Usage: screen_probe mean|pointer|white DUMP X Y WIDTH HEIGHT */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

int main(int argc, char** argv) {
    if (argc != 7 ||
        (strcmp(argv[1], "mean") != 0 && strcmp(argv[1], "pointer") != 0 && strcmp(argv[1], "white") != 0)) {
        fprintf(stderr, "usage: screen_probe mean|pointer|white DUMP X Y WIDTH HEIGHT\n");
        return 2;
    }
    const int pointer = strcmp(argv[1], "pointer") == 0, white = strcmp(argv[1], "white") == 0;
    const long x = atol(argv[3]), y = atol(argv[4]), w = atol(argv[5]), h = atol(argv[6]);
    FILE* f = fopen(argv[2], "rb");
    unsigned char header[100];
    if (!f || fread(header, sizeof header, 1, f) != 1) {
        fprintf(stderr, "screen_probe: cannot read %s\n", argv[2]);
        return 1;
    }
    const uint32_t headerSize = bigEndian(header), width = bigEndian(header + 16),
                   height = bigEndian(header + 20);
    const uint32_t byteOrder = bigEndian(header + 28), bitsPerPixel = bigEndian(header + 44);
    const uint32_t bytesPerLine = bigEndian(header + 48), colours = bigEndian(header + 76);
    if (bitsPerPixel != 32 || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > (long)width ||
        y + h > (long)height) {
        fprintf(stderr, "screen_probe: %u-bit %ux%u dump, rectangle outside it or depth unsupported\n",
                bitsPerPixel, width, height);
        return 1;
    }
    /* Least significant byte first: blue, green, red, padding; else padding, red, green, blue. */
    const int red = byteOrder == 0 ? 2 : 1, green = byteOrder == 0 ? 1 : 2, blue = byteOrder == 0 ? 0 : 3;
    unsigned char* line = malloc((size_t)w * 4);
    unsigned long long total = 0;
    long orange = 0, whites = 0;
    for (long row = y; row < y + h; ++row) {
        if (fseek(f, (long)(headerSize + colours * 12 + row * bytesPerLine + x * 4), SEEK_SET) != 0 ||
            fread(line, 4, (size_t)w, f) != (size_t)w) {
            fprintf(stderr, "screen_probe: %s is cut short\n", argv[2]);
            return 1;
        }
        for (long i = 0; i < w; ++i) {
            const unsigned char* p = line + i * 4;
            total += p[red] + p[green] + p[blue];
            /* The pointer is orange; no screen it is drawn on has that colour where it stands. */
            if (p[red] > 150 && p[red] > p[blue] + 80) ++orange;
            if (p[red] > 200 && p[green] > 200 && p[blue] > 200) ++whites;
        }
    }
    if (pointer || white)
        printf("%ld\n", pointer ? orange : whites);
    else
        printf("%.1f\n", (double)total / ((double)w * h * 3));
    free(line);
    fclose(f);
    return 0;
}
