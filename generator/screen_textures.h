// The 2D screens' pictures: buttons, the pointer with its mask, and the panel.
#pragma once

#include "image.h"

// dugmec.bmp and dugmeb.bmp: dark, so the white labels printed over them stay readable.
Image makeButtonImage(bool underPointer);
// mouse.bmp (`mask` false) and mousem.bmp (`mask` true): an arrow with its tip at the top-left corner.
Image makePointerImage(bool mask);
// arka.bmp: multiplied over the scene; mid tones shade it enough for white text.
Image makePanelImage();
