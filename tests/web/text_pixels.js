// The game's lettering read from its picture: where a character of a line is drawn, and which pixels of
// a box are text.
'use strict';

// Where the k-th character of a line of text is drawn. The font's glyph quads are 16 px square (28.8 at
// the large scale) with their lower edge on the line's y, and 10 px apart (18): the box keeps to the
// character's own 10 px, where the next glyph's quad does not reach.
function glyphBox(x, y, k, large) {
  const s = large ? 1.8 : 1;
  return {x0: Math.round(x + 10 * s * k), y0: Math.floor(y - 16 * s) - 1, x1: Math.round(x + 10 * s * (k + 1)),
          y1: Math.ceil(y) + 1};
}

// The text's own pixels in a box: the font is white and its blend only lightens, so a glyph's inside
// reads nearly white whatever lies behind it, where the HUD's strips and the panels leave nothing half
// as bright.
// A shot of a part of a picture shown smaller than the game draws it starts on a whole CSS pixel, which is
// a fraction of a game pixel: the box is read from the game pixel nearest that start (an index with a
// fraction would read nothing, and every mask would be empty).
function textMask(picture, box) {
  const mask = [];
  const ox = Math.round(picture.x0), oy = Math.round(picture.y0);
  for (let y = box.y0 - oy; y < box.y1 - oy; ++y)
    for (let x = box.x0 - ox; x < box.x1 - ox; ++x) {
      const inside = x >= 0 && y >= 0 && x < picture.width && y < picture.height;
      const i = (y * picture.width + x) * 3;
      mask.push(inside && Math.min(picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]) >= 150);
    }
  return mask;
}
const textPixels = (picture, box) => textMask(picture, box).filter(Boolean).length;
// Pixels that are text in one box and not in the other (boxes of one size, maybe in two pictures).
function textDifference(a, boxA, b, boxB) {
  const ma = textMask(a, boxA), mb = textMask(b, boxB || boxA);
  return ma.reduce((n, v, i) => n + (v !== mb[i]), 0);
}

module.exports = {glyphBox, textMask, textPixels, textDifference};
