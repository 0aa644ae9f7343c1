// The browser build played in headless Chromium with real key and pointer events, its pictures read
// back as pixels: the cover and "Click to play", a race started with Enter and driven with Up, the six
// camera views, pause and "Back Menu", the name entry typed with a Turkish letter and saved, and a
// reload that shows the record. Leaves the session's journal for the determinism test.
// Usage: node play_test.js SITE_FOLDER OUTPUT_FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const {launch, decodePng, changedShare} = require('./browser');
const {serve} = require('./serve');

const [site, out] = process.argv.slice(2);
fs.mkdirSync(out, {recursive: true});
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// Where the game's 1024x768 picture sits in the page: the canvas, scaled with bars.
async function pictureBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const scale = Math.min(r.width / 1024, r.height / 768);
    return {x: r.left + (r.width - 1024 * scale) / 2, y: r.top + (r.height - 768 * scale) / 2, scale};
  });
}

// The game's picture as pixels, 1024x768 whatever the page's scale, written to OUTPUT_FOLDER/name.png.
async function shot(page, name) {
  const box = await pictureBox(page);
  const png = Buffer.from(await page.screenshot({
    clip: {x: box.x, y: box.y, width: 1024 * box.scale, height: 768 * box.scale, scale: 1 / box.scale},
  }));
  fs.writeFileSync(path.join(out, `${name}.png`), png);
  return decodePng(png);
}

// The tip of the game's own pointer (its orange arrow) on a screen of panels; null when none shows.
function pointerTip(picture) {
  let tipX = -1, tipY = -1;
  for (let y = 0; y < picture.height && tipY < 0; ++y)
    for (let x = 0; x < picture.width; ++x) {
      const i = (y * picture.width + x) * 3;
      const r = picture.rgb[i], g = picture.rgb[i + 1], b = picture.rgb[i + 2];
      if (r > 200 && g > 100 && g < 210 && b < 90) {
        tipX = x;
        tipY = y;
        break;
      }
    }
  return tipY < 0 ? null : {x: tipX, y: tipY};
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

async function openGame(browser, url, errors) {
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
  await page.goto(url);
  await page.waitForFunction(() => window.zarvola && ['running', 'failed', 'no-webgl'].includes(window.zarvola.status),
                             {timeout: 300000});
  return page;
}

// ?nolock: the game's pointer follows the mouse over the canvas; headless Chromium reports locked
// movement unreliably.
(async () => {
  const server = await serve(site);
  const browser = await launch();
  const errors = [];
  try {
    const page = await openGame(browser, `${server.url}?nolock`, errors);
    check(await page.evaluate(() => window.zarvola.status) === 'running', 'the game starts and draws its first frame');
    const firstFrameMs = await page.evaluate(() => window.zarvola.timings.firstFrame);
    console.log(`first frame ${firstFrameMs.toFixed(0)} ms after the page began loading`);
    check(await page.$eval('#play', b => !b.hidden), '"Click to play" shows once the game is up');
    const box = await page.$eval('#play', b => { const r = b.getBoundingClientRect(); return {x: r.x + r.width / 2, y: r.y + r.height / 2}; });
    await page.mouse.click(box.x, box.y);
    Object.assign(mouseAt, box);
    check(await page.$eval('#cover', c => c.hidden), 'the click uncovers the game');
    await waitFrames(page, 10);
    const menu = await shot(page, '1-menu');

    await page.keyboard.press('Enter');
    await waitFrames(page, 30);
    const grid = await shot(page, '2-race-start');
    check(changedShare(menu, grid, 16) > 0.3, 'Enter leaves the menu for the race');
    await page.keyboard.down('ArrowUp');
    await sleep(1500);
    await page.keyboard.up('ArrowUp');
    const moving = await shot(page, '3-race-up');
    check(changedShare(grid, moving, 16) > 0.1, 'Up moves the car: the picture changes');
    // The speedometer: the bottom right corner of the picture.
    check(changedShare(grid, moving, 16, {x0: 768, y0: 576, x1: 1024, y1: 768}) > 0.005,
          'Up moves the car: the speedometer changes');

    const views = [];
    for (let v = 0; v < 6; ++v) {
      await page.keyboard.press('KeyC');
      await waitFrames(page, 6);
      views.push(await shot(page, `4-view-${v + 1}`));
    }
    for (let a = 0; a < 6; ++a)
      for (let b = a + 1; b < 6; ++b)
        check(changedShare(views[a], views[b], 16) > 0.05, `camera views ${a + 1} and ${b + 1} differ`);

    await page.keyboard.press('Escape');
    await waitFrames(page, 6);
    const paused = await shot(page, '5-paused');
    await waitFrames(page, 20);
    const stillPaused = await shot(page, '5-paused-later');
    check(changedShare(views[5], paused, 16) > 0.02, 'Escape shows the pause screen');
    check(changedShare(paused, stillPaused, 0) === 0, 'the race stands still while paused');

    await clickAt(page, 500, 350, '5-pointing');  // "Back Menu": the race is judged
    await waitFrames(page, 10);
    const over = await shot(page, '6-game-over');
    check(changedShare(paused, over, 16) > 0.02, '"Back Menu" ends the race and shows how it went');
    // That race was lost to an opponent's checkpoints, shown on the game-over screen. The next one is
    // left at once, before anyone scores: a race no one has beaten the player in is won (the game's own
    // rule, a tie at the top goes to the player), and the name entry follows.
    await clickAt(page, 500, 450, '6-pointing');  // "Back Menu" of the game-over screen
    await waitFrames(page, 10);
    const menuAgain = await shot(page, '6-menu-again');
    // The menu's "New Game" button, in front of whatever the camera shows.
    check(changedShare(menu, menuAgain, 16, {x0: 712, y0: 182, x1: 908, y1: 228}) < 0.01,
          '"Back Menu" of the game-over screen leads to the menu');
    await page.keyboard.press('Enter');
    await waitFrames(page, 4);
    await page.keyboard.press('Escape');
    await waitFrames(page, 4);
    await clickAt(page, 500, 350, '6-pointing-again');  // "Back Menu"
    await waitFrames(page, 10);
    const entry = await shot(page, '6-name-entry');
    const client = await page.target().createCDPSession();
    // "Ayşe" as a Turkish keyboard types it: ş is the key right of L.
    for (const [key, code, vk] of [['A', 'KeyA', 65], ['y', 'KeyY', 89], ['ş', 'Semicolon', 186], ['e', 'KeyE', 69]]) {
      const shift = key === key.toUpperCase() && key !== key.toLowerCase() ? 8 : 0;
      if (shift) await page.keyboard.down('Shift');
      await client.send('Input.dispatchKeyEvent', {type: 'keyDown', key, code, text: key, unmodifiedText: key,
                                                   windowsVirtualKeyCode: vk, modifiers: shift});
      await client.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code, windowsVirtualKeyCode: vk, modifiers: shift});
      if (shift) await page.keyboard.up('Shift');
      await waitFrames(page, 3);
    }
    const typed = await shot(page, '7-name-typed');
    check(changedShare(entry, typed, 16, {x0: 222, y0: 172, x1: 518, y1: 218}) > 0.01, 'the typed name shows in its box');
    await clickAt(page, 800, 670, '7-pointing');  // "OK"
    await waitFrames(page, 10);
    await page.evaluate(() => window.zarvola.persisted());
    const record = await page.evaluate(() => {
      try { return Array.from(Module.FS.readFile('/doku/skor.ytl')); } catch (e) { return []; }
    });
    check(record.length === 36, `the record file holds one record (${record.length} bytes)`);
    check(Buffer.from(record.slice(0, 5)).equals(Buffer.from([0x41, 0x79, 0xfe, 0x65, 0])),
          `the record's name is "Ayşe" in code page 1254 (${Buffer.from(record.slice(0, 5)).toString('hex')})`);
    const afterSave = await shot(page, '8-after-save');
    fs.writeFileSync(path.join(out, 'play.journal'), Buffer.from(await page.evaluate(() => Array.from(window.zarvola.journalBytes()))));
    await page.close();

    const again = await openGame(browser, `${server.url}?nolock`, errors);
    const kept = await again.evaluate(() => {
      try { return Array.from(Module.FS.readFile('/doku/skor.ytl')); } catch (e) { return []; }
    });
    check(Buffer.from(kept).equals(Buffer.from(record)), `the record survives the reload (${Buffer.from(kept).toString('hex')})`);
    await again.click('#play');
    await waitFrames(again, 10);
    const reloaded = await shot(again, '9-menu-after-reload');
    // The reloaded game is up and drawing its menu over the kept record.
    check(changedShare(menu, reloaded, 16, {x0: 712, y0: 182, x1: 908, y1: 228}) < 0.01,
          'after a reload the game starts again at the menu');
    await again.close();
  } finally {
    await browser.close();
    server.close();
  }
  check(errors.length === 0, `no console or WebGL errors (${errors.join(' | ')})`);
  process.exit(failures.length ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
