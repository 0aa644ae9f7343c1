// The game on a phone, in headless Chromium with a phone's viewport and touch emulation, driven by touch
// events only and judged from the screen: held upright the page asks to be turned; sideways the picture
// fills the screen at 4:3; "Tap to play"; a tap on "New Game"; the race's touch controls (buttons with
// names, at least 48 px), accelerate held with a second finger on the horn at the same time, and a
// finger sliding off a button letting it go; the first checkpoint taken (the HUD's count turns);
// pause and resume with the controls and taps; "Back Menu"; the name typed through the page's field
// (the device's keyboard), Turkish letter included, and saved with a tap on "OK"; and after a reload the
// record on the High Score screen. The session's journal and its record are left in OUTPUT_FOLDER
// (touch-race.journal, touch-race.skor.ytl) for the Linux replay's check.
// Usage: node touch_test.js SITE_FOLDER OUTPUT_FOLDER [--tablet]
'use strict';
const fs = require('fs');
const path = require('path');
const {launch, changedShare} = require('./browser');
const {gameScreen} = require('./game_screen');
const {glyphBox, textPixels, textDifference} = require('./text_pixels');
const {serve} = require('./serve');

const [site, out] = process.argv.slice(2).filter(a => !a.startsWith('--')).map(a => path.resolve(a));
fs.mkdirSync(out, {recursive: true});
const {pictureBox, shot, waitFrames, openGame, watch} = gameScreen(out);
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// A phone held sideways, two screen pixels to a CSS pixel (--tablet: a tablet whose screen shows the
// picture at exactly 1024x768 of its pixels, so that the shots are the game's own pixels).
const PHONE = process.argv.includes('--tablet')
  ? {width: 1280, height: 768, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true}
  : {width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true};
const MENU_NEW_GAME = {x0: 712, y0: 182, x1: 908, y1: 228};
const HUD_COUNT = glyphBox(15, 350, 2, true);
const NAME_FIELD = {x0: 250, y0: 183, x1: 300, y1: 202};
const RECORD_NAME = {x0: 190, y0: 283, x1: 240, y1: 302};

// Fingers, by id, through the browser's touch input: each call gives every finger now on the screen.
function fingers(client) {
  const down = new Map();
  const send = type => client.send('Input.dispatchTouchEvent', {
    // (Whole CSS pixels: Chromium's emulated touches lose points given in fractions.)
    type, touchPoints: [...down].map(([id, p]) => ({x: Math.round(p.x), y: Math.round(p.y), id, radiusX: 4, radiusY: 4, force: 1}))});
  return {
    async press(id, p) { down.set(id, p); await send('touchStart'); },
    async move(id, p) { down.set(id, p); await send('touchMove'); },
    async lift(id) {
      down.delete(id);
      await send('touchEnd');
    },
    async liftAll() {
      down.clear();
      await send('touchEnd');
    },
  };
}

// The page point of the game's pixel (x, y).
async function onPicture(page, x, y) {
  const box = await pictureBox(page);
  return {x: box.x + x * box.scale, y: box.y + y * box.scale};
}

async function tapAt(page, touch, p) {
  await touch.press(9, p);
  await touch.lift(9);
  await waitFrames(page, 8);
}

const centreOf = (page, selector) => page.$eval(selector, e => {
  const r = e.getBoundingClientRect();
  return {x: r.x + r.width / 2, y: r.y + r.height / 2};
});
const isDown = (page, label) => page.$eval(`#touch button[aria-label="${label}"]`, b => b.classList.contains('down'));

(async () => {
  const server = await serve(site);
  const browser = await launch();
  const errors = [];
  try {
    const page = await openGame(browser, server.url, errors, p => p.setViewport(PHONE));
    const client = await page.target().createCDPSession();
    const touch = fingers(client);
    check(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), 'the phone\'s main pointer is coarse');

    await page.setViewport({...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false});
    await waitFrames(page, 2);
    const turn = await page.$eval('#turn', t => ({shown: getComputedStyle(t).display !== 'none', text: t.textContent}));
    check(turn.shown && /Turn your device/.test(turn.text), `held upright, the page asks to be turned ("${turn.text}")`);
    await page.screenshot({path: path.join(out, 'touch-0-portrait.png')});
    await page.setViewport(PHONE);
    await waitFrames(page, 2);
    const layout = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return {width: r.width, height: r.height, top: r.top, turn: getComputedStyle(document.getElementById('turn')).display};
    });
    check(layout.turn === 'none' && Math.abs(layout.height - PHONE.height) <= 1 && Math.abs(layout.width / layout.height - 4 / 3) < 0.01 && layout.top === 0,
          `sideways, the picture fills the screen's height at 4:3 (${layout.width}x${layout.height} at ${layout.top})`);

    await tapAt(page, touch, await centreOf(page, '#play'));
    check(await page.$eval('#cover', c => c.hidden), '"Tap to play" uncovers the game');
    await page.screenshot({path: path.join(out, 'touch-1-menu-page.png')});
    const menu = await shot(page, 'touch-1-menu');

    // The first checkpoint lies straight ahead, and the player's car, the quickest off the line, takes it
    // when it sets off at once: accelerate is held from the race's first frames.
    await touch.press(9, await onPicture(page, 810, 205));  // "New Game"
    await touch.lift(9);
    await page.waitForFunction(() => document.querySelector('#touch .pad').getBoundingClientRect().width > 0, {timeout: 60000});
    const accelerate = await centreOf(page, '#touch button[aria-label="Accelerate"]');
    // The count before the car sets off: on a quick machine it may take the checkpoint while the controls
    // are looked at below.
    // (The count is watched in shots of its own box, compared with one such shot: on a screen of two
    // pixels to a CSS pixel the picture is resampled, and a part's pixels line up with a part's, not with
    // a whole shot's.)
    const countAtStart = await shot(page, null, HUD_COUNT);
    await touch.press(1, accelerate);
    const grid = await shot(page, 'touch-2-race');
    check(changedShare(menu, grid, 16, MENU_NEW_GAME) > 0.3, 'a tap on "New Game" starts a race');
    const controls = await page.$$eval('#touch button', bs => bs.map(b => {
      const r = b.getBoundingClientRect();
      return {name: b.getAttribute('aria-label'), width: r.width, height: r.height, shown: r.width > 0,
              left: r.left, right: r.right, top: r.top, bottom: r.bottom};
    }));
    // Where the bars beside the picture are wide enough for them, the controls stay off the picture
    // (the speedometer sits at its bottom right, the clock and the standings at its top).
    const picture = await page.$eval('#canvas', c => c.getBoundingClientRect().toJSON());
    if (picture.left >= 146) {
      const over = controls.filter(c => c.right > picture.left && c.left < picture.right && c.bottom > picture.top && c.top < picture.bottom);
      check(over.length === 0, `the touch controls stay in the bars beside the picture (over it: ${over.map(c => c.name).join(', ') || 'none'})`);
    }
    const names = controls.map(c => c.name);
    for (const name of ['Steer left', 'Steer right', 'Accelerate', 'Brake', 'Handbrake', 'Next camera', 'Horn', 'Pause'])
      check(names.includes(name), `the race shows a touch control named "${name}"`);
    check(controls.every(c => c.shown && c.width >= 48 && c.height >= 48),
          `every touch control is at least 48 px (${controls.map(c => `${c.width}x${c.height}`).join(' ')})`);
    await page.screenshot({path: path.join(out, 'touch-2-race-page.png')});

    // A second finger sounds the horn meanwhile, then slides off it.
    const horn = await centreOf(page, '#touch button[aria-label="Horn"]');
    await touch.press(2, horn);
    await waitFrames(page, 3);
    check(await isDown(page, 'Accelerate') && await isDown(page, 'Horn'), 'two fingers hold accelerate and the horn at once');
    await touch.move(2, {x: horn.x - 200, y: horn.y + 100});
    await waitFrames(page, 3);
    check(!await isDown(page, 'Horn') && await isDown(page, 'Accelerate'), 'the finger that slides off "Horn" lets it go; accelerate stays held');
    // The first finger stays on accelerate, the second where it slid to, until the count turns; then both
    // lift together (the browser's emulated touches cannot lift one finger of two).
    const started = Date.now();
    const turned = await watch(page, null, HUD_COUNT, 120, p => textDifference(countAtStart, HUD_COUNT, p) > 15);
    await touch.liftAll();
    check(turned !== null, `accelerate held drives the car into the first checkpoint: the HUD's count turns (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    await shot(page, 'touch-3-scored');

    await tapAt(page, touch, await centreOf(page, '#touch button[aria-label="Pause"]'));
    await waitFrames(page, 4);
    const paused = await shot(page, 'touch-4-paused');
    await waitFrames(page, 12);
    check(changedShare(paused, await shot(page), 0) === 0, 'the pause control pauses the race: it stands still');
    check(await page.$eval('#touch .pad', p => getComputedStyle(p).display === 'none'), 'the driving controls step aside on the pause screen');
    await tapAt(page, touch, await onPicture(page, 500, 270));  // "Resume"
    const resumed = await shot(page, 'touch-5-resumed');
    await waitFrames(page, 4);
    check(changedShare(resumed, await shot(page), 8) > 0.001 && changedShare(paused, resumed, 16) > 0.02, 'a tap on "Resume" resumes the race');
    await tapAt(page, touch, await centreOf(page, '#touch button[aria-label="Pause"]'));
    await waitFrames(page, 4);
    await tapAt(page, touch, await onPicture(page, 500, 350));  // "Back Menu": the race is judged
    await waitFrames(page, 6);
    const entry = await shot(page, 'touch-6-name-entry');
    check(await page.evaluate(() => document.activeElement.id) === 'typing', 'the name entry focuses the page\'s field, which brings up the device\'s keyboard');

    // What a phone's keyboard does: text inserted into the focused field, and a Backspace.
    await client.send('Input.insertText', {text: 'Ayşx'});
    await waitFrames(page, 3);
    await client.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8});
    await client.send('Input.dispatchKeyEvent', {type: 'keyUp', key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8});
    await client.send('Input.insertText', {text: 'e'});
    await waitFrames(page, 4);
    const typed = await shot(page, 'touch-7-name-typed');
    check(textDifference(entry, NAME_FIELD, typed) > 30, 'the typed name shows in its box');
    await tapAt(page, touch, await onPicture(page, 800, 670));  // "OK"
    await waitFrames(page, 6);
    await page.evaluate(() => window.zarvola.persisted());
    const record = await page.evaluate(() => {
      try { return Array.from(Module.FS.readFile('/doku/skor.ytl')); } catch (e) { return []; }
    });
    check(Buffer.from(record.slice(0, 5)).equals(Buffer.from([0x41, 0x79, 0xfe, 0x65, 0])),
          `the record's name is "Ayşe" in code page 1254 (${Buffer.from(record.slice(0, 5)).toString('hex')})`);
    // The touch-driven session up to the saved record, for the record board's check in scripts/test.sh:
    // replayed on Linux, it must come to the same record.
    fs.writeFileSync(path.join(out, 'touch-race.journal'), Buffer.from(await page.evaluate(() => Array.from(window.zarvola.journalBytes()))));
    fs.writeFileSync(path.join(out, 'touch-race.skor.ytl'), Buffer.from(record));
    const afterSave = await shot(page, 'touch-8-menu');
    check(changedShare(menu, afterSave, 16, MENU_NEW_GAME) < 0.01, 'a tap on "OK" saves and leads to the menu');

    await page.reload();
    await page.waitForFunction(() => window.zarvola.status === 'running', {timeout: 300000});
    await tapAt(page, touch, await centreOf(page, '#play'));
    const reloaded = await shot(page, 'touch-9-menu-after-reload');
    check(textPixels(reloaded, RECORD_NAME) === 0, 'after the reload the menu shows no record before "High Score"');
    await tapAt(page, touch, await onPicture(page, 800, 345));  // "High Score"
    const panel = await shot(page, 'touch-9-high-score');
    await page.screenshot({path: path.join(out, 'touch-9-high-score-page.png')});
    check(textDifference(typed, NAME_FIELD, panel, RECORD_NAME) <= 3 && textPixels(panel, RECORD_NAME) > 30,
          `after a reload the High Score screen shows the name typed (${textPixels(panel, RECORD_NAME)} text pixels)`);
    await page.close();
  } finally {
    await browser.close();
    server.close();
  }
  check(errors.length === 0, `no console or WebGL errors (${errors.join(' | ')})`);
  process.exit(failures.length ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
