// The game's screen in a page, for the browser tests: where the picture sits, its pixels (1024x768
// whatever the page's scale), the game's own pointer moved onto a point and clicked, the page's frames
// counted, and the game opened in a fresh page.
'use strict';
const fs = require('fs');
const path = require('path');
const {decodePng} = require('./browser');

// OUT is the folder where named shots are written.
function gameScreen(out) {
  // Where the game's 1024x768 picture sits in the page: the canvas, scaled with bars.
  async function pictureBox(page) {
    return page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      const scale = Math.min(r.width / 1024, r.height / 768);
      return {x: r.left + (r.width - 1024 * scale) / 2, y: r.top + (r.height - 768 * scale) / 2, scale,
              pixelRatio: window.devicePixelRatio};
    });
  }

  // The game's picture as pixels, 1024x768 whatever the page's scale and the screen's pixel ratio, written to OUTPUT_FOLDER/name.png
  // (when named). Or only a box of it, {x0, y0, x1, y1}: quicker, for watching a part of the screen; the
  // pixels keep the picture's coordinates.
  async function shot(page, name, part) {
    const box = await pictureBox(page);
    // A part's edges on whole CSS pixels, which the shot keeps exactly (a picture shown at half its
    // size on a screen of two pixels each takes even coordinates).
    const down = v => Math.floor(v * box.scale + 1e-6) / box.scale, up = v => Math.ceil(v * box.scale - 1e-6) / box.scale;
    const {x0 = 0, y0 = 0, x1 = 1024, y1 = 768} = part ? {x0: down(part.x0), y0: down(part.y0), x1: up(part.x1), y1: up(part.y1)} : {};
    const png = Buffer.from(await page.screenshot({
      clip: {x: box.x + x0 * box.scale, y: box.y + y0 * box.scale, width: (x1 - x0) * box.scale,
             height: (y1 - y0) * box.scale, scale: 1 / (box.scale * box.pixelRatio)},
    }));
    if (name) fs.writeFileSync(path.join(out, `${name}.png`), png);
    return {...decodePng(png), x0, y0};
  }

  // The tip of the game's own pointer, an orange arrow with a black outline: the topmost orange pixel
  // with the outline's black beside it on its left for 7 rows down (the town's orange has no such edge).
  function pointerTip(picture) {
    const at = (x, y) => picture.rgb.subarray((y * picture.width + x) * 3, (y * picture.width + x) * 3 + 3);
    const orange = ([r, g, b]) => r > 200 && g > 100 && g < 210 && b < 90;
    const black = ([r, g, b]) => r < 24 && g < 24 && b < 24;
    for (let y = 0; y + 7 < picture.height; ++y)
      for (let x = 1; x < picture.width; ++x) {
        let edge = true;
        for (let d = 0; d < 7 && edge; ++d) edge = orange(at(x, y + d)) && black(at(x - 1, y + d));
        if (edge) return {x, y};
      }
    return null;
  }

  // The game moves its pointer by the mouse's movement, as on the desktop, so the mouse is moved in
  // steps, looking at where the pointer went, until the pointer's tip is on the point; then a left click.
  const mouseAt = {x: 512, y: 384};
  async function clickAt(page, x, y, name) {
    for (let step = 0; step < 12; ++step) {
      const tip = pointerTip(await shot(page, name));
      if (!tip) throw new Error(`no pointer on the ${name} screen`);
      const dx = x - tip.x, dy = y - tip.y;
      if (Math.abs(dx) <= 2 && Math.abs(dy) <= 2) break;
      mouseAt.x += dx / 2;
      mouseAt.y += dy / 2;
      await page.mouse.move(mouseAt.x, mouseAt.y, {steps: 4});
      await waitFrames(page, 3);
    }
    await page.mouse.down();
    await waitFrames(page, 3);
    await page.mouse.up();
    await waitFrames(page, 3);
  }


  // Frames drawn by the game since the page started, for waiting on the game rather than on the clock.
  async function waitFrames(page, n) {
    const start = await page.evaluate(() => window.zarvolaTestFrames);
    await page.waitForFunction((s, k) => window.zarvolaTestFrames >= s + k, {timeout: 120000}, start, n);
  }

  // `prepare(page)`, when given, runs before the page loads (request interception, scripts on new
  // documents); `wanted` is the statuses waited for.
  async function openGame(browser, url, errors, prepare, wanted) {
    const page = await browser.newPage();
    // Chromium reports a WebGL error (INVALID_ENUM and the like) as a console warning naming WebGL.
    page.on('console', m => { if (m.type() === 'error' || /WebGL/.test(m.text())) errors.push(m.text()); });
    page.on('pageerror', e => errors.push(String(e)));
    // Counts the page's animation frames, which pace the game's own.
    await page.evaluateOnNewDocument(() => {
      window.zarvolaTestFrames = 0;
      const tick = () => { ++window.zarvolaTestFrames; requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    // The header above the stage is 48 px: the canvas then fits at its own size, and a shot is the
    // game's pixels, not a rescaled picture of them.
    await page.setViewport({width: 1024, height: 768 + 48});
    if (prepare) await prepare(page);
    await page.goto(url);
    await page.waitForFunction(w => window.zarvola && w.includes(window.zarvola.status), {timeout: 300000},
                               wanted || ['running', 'failed', 'no-webgl']);
    return page;
  }


  // Shoots the picture (or a part of it) until `changed(picture)` holds, for at most `seconds`: what the
  // game does in its own time (its physics runs on the frame time, 7 to 14 frames a second under a
  // software WebGL). Null when it never did.
  async function watch(page, name, part, seconds, changed) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      const picture = await shot(page, name, part);
      if (changed(picture)) return picture;
      if (Date.now() > until) return null;
    }
  }

  return {pictureBox, shot, pointerTip, mouseAt, clickAt, waitFrames, openGame, watch};
}

module.exports = {gameScreen};
