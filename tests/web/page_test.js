// The page around the game, in headless Chromium: what a player meets besides the game's own picture.
// - Loading (the program held back): the bar names the whole download's size from its first text, and
//   arrows, Space and Page Down on the canvas do not scroll the page.
// - A browser store that refuses the page: the note shows over the picture, inside the window.
// - Focus: Tab moves from the "Full screen" button to the canvas and on out of it; the focused button
//   shows an outline; Enter on it is the button's (full screen), not the game's (no race starts); a
//   click beside the picture gives the keys back to the page (they scroll it).
// - The wheel over the picture scrolls nothing, the pointer locked or not.
// - F11 on the canvas while the game holds the pointer takes the page to full screen and back.
// - Escape tapped (down and up before the next frame) within the first frames of a race pauses it,
//   for several races; each is ended through the pause screen's "Exit", and the page's "Play again"
//   starts the game anew on the same page, at the menu.
// - Leaving while the game is played asks first.
// - The grass and road pictures the page's Worker made are, byte for byte, the native generator's
//   files (ASSET_FOLDER: the doku/ folder the site was packed from).
// Usage: node page_test.js SITE_FOLDER OUTPUT_FOLDER [ASSET_FOLDER]
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const {launch, changedShare} = require('./browser');
const {gameScreen} = require('./game_screen');
const {serve} = require('./serve');

const [site, out, assets] = process.argv.slice(2).map(a => path.resolve(a));
fs.mkdirSync(out, {recursive: true});
const {shot, mouseAt, clickAt, waitFrames, openGame} = gameScreen(out);
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

const MENU_NEW_GAME = {x0: 712, y0: 182, x1: 908, y1: 228};
const centre = el => el.evaluate(e => { const r = e.getBoundingClientRect(); return {x: r.x + r.width / 2, y: r.y + r.height / 2}; });

// A key pressed and let go at once, both before the page's next frame.
async function tap(client, key, code, vk) {
  await client.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key, code, windowsVirtualKeyCode: vk});
  await client.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code, windowsVirtualKeyCode: vk});
}

// A race stands still while paused: the picture does not change over `frames` frames (the opponents
// drive from the first frame of a race that runs).
async function standsStill(page, name, frames) {
  const a = await shot(page, name);
  await waitFrames(page, frames);
  const b = await shot(page);
  return changedShare(a, b, 0) === 0;
}

async function uncover(page) {
  const box = await centre(await page.$('#play'));
  await page.mouse.click(box.x, box.y);
  Object.assign(mouseAt, box);
  await waitFrames(page, 6);
}

(async () => {
  const server = await serve(site);
  const browser = await launch();
  const errors = [];
  try {
    // ---- Loading, with the program held back for a few seconds.
    const slow = await openGame(browser, server.url, errors, async page => {
      // Every text the bar shows, from the first.
      await page.evaluateOnNewDocument(() => {
        window.loadingTexts = [];
        document.addEventListener('DOMContentLoaded', () => {
          const text = document.getElementById('loading-text');
          window.loadingTexts.push(text.textContent);
          new MutationObserver(() => window.loadingTexts.push(text.textContent)).observe(text, {childList: true, characterData: true, subtree: true});
        });
      });
      await page.setRequestInterception(true);
      page.on('request', request => {
        if (/\.wasm$/.test(new URL(request.url()).pathname)) setTimeout(() => request.continue(), 4000);
        else request.continue();
      });
    }, ['loading']);
    const texts = await slow.evaluate(() => window.loadingTexts.filter(t => t.startsWith('Loading… ')));
    const first = texts[0] || '';
    // (The whole: the program and the data file, both known to the page before either comes.)
    const {whole, both} = await slow.evaluate(() => {
      const files = JSON.parse(document.getElementById('site-files').textContent);
      return {whole: ((files.wasmSize + files.dataSize) / 1048576).toFixed(1), both: files.wasmSize > 0 && files.dataSize > 0};
    });
    check(/^Loading… 0\.0 MB of /.test(first) && texts.every(t => t.endsWith(` of ${whole} MB`)) && both,
          `the bar names the whole size from its first text on ("${first}" ... "${texts[texts.length - 1]}", ${texts.length} texts)`);
    const scrollable = await slow.evaluate(() => document.documentElement.scrollHeight > innerHeight + 200);
    const focused = await slow.evaluate(() => document.activeElement === document.getElementById('canvas'));
    for (const key of ['ArrowDown', 'Space', 'PageDown']) await slow.keyboard.press(key);
    await new Promise(r => setTimeout(r, 300));
    const scrolled = await slow.evaluate(() => window.scrollY);
    check(scrollable && focused && scrolled === 0,
          `while loading, the canvas has the keys and they do not scroll the page (scrollable ${scrollable}, canvas focused ${focused}, scrolled ${scrolled} px)`);
    await slow.close();

    // ---- A browser store that refuses the page: the note is where the player looks.
    const blocked = await openGame(browser, `${server.url}?nolock`, errors, page => page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function() { throw new DOMException('refused for the test', 'SecurityError'); };
    }));
    const note = await blocked.evaluate(() => {
      const n = document.getElementById('note'), r = n.getBoundingClientRect(), s = document.getElementById('stage').getBoundingClientRect();
      const top = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
      return {text: n.textContent, shown: !n.hidden && r.height > 0, inWindow: r.top >= 0 && r.bottom <= innerHeight,
              overPicture: r.top >= s.top && r.bottom <= s.bottom, onTop: n.contains(top)};
    });
    errors.splice(0);  // the refused store's own complaints
    check(note.shown && /will not last a reload/.test(note.text), `the store's refusal is noted ("${note.text.trim()}")`);
    check(note.inWindow && note.overPicture && note.onTop, `the note shows over the picture, inside the window (${JSON.stringify(note)})`);
    await blocked.close();

    // ---- Focus and keys, the wheel, full screen, with the game holding the pointer.
    const page = await openGame(browser, server.url, errors);
    if (assets) {
      for (const file of ['harita/yol/cim.bmp', 'harita/yol/yol.bmp']) {
        const made = await page.evaluate(async name => {
          const digest = await crypto.subtle.digest('SHA-256', Module.FS.readFile('/doku/' + name));
          return Array.from(new Uint8Array(digest), b => b.toString(16).padStart(2, '0')).join('');
        }, file);
        const native = crypto.createHash('sha256').update(fs.readFileSync(path.join(assets, file))).digest('hex');
        check(made === native, `the Worker's ${file} is the native generator's, byte for byte (${made.slice(0, 12)}, ${native.slice(0, 12)})`);
      }
    }
    await uncover(page);
    const menu = await shot(page, 'page-menu');
    const locked = await page.evaluate(() => document.pointerLockElement === document.getElementById('canvas'));
    console.log(`the pointer is ${locked ? '' : 'not '}locked by the page`);
    await page.mouse.wheel({deltaY: 400});
    await new Promise(r => setTimeout(r, 300));
    check(await page.evaluate(() => window.scrollY) === 0, 'the wheel over the picture scrolls nothing');

    await page.keyboard.press('F11');
    await waitFrames(page, 6);
    const fullScreen = await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
    await page.keyboard.press('F11');
    await waitFrames(page, 6);
    const leftFullScreen = await page.evaluate(() => document.fullscreenElement === null);
    check(fullScreen === 'stage' && leftFullScreen, `F11 on the canvas takes the picture to full screen (${fullScreen}) and back (${leftFullScreen})`);

    await page.focus('#full-screen');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    await page.keyboard.press('Tab');
    const onButton = await page.evaluate(() => document.activeElement.id);
    const outline = await page.$eval('#full-screen', b => { const s = getComputedStyle(b); return `${s.outlineStyle} ${s.outlineWidth}`; });
    check(onButton === 'full-screen' && !/^none/.test(outline) && parseFloat(outline.split(' ')[1]) >= 2,
          `Tab reaches "Full screen", which shows its focus (${onButton}: outline ${outline})`);
    await page.keyboard.press('Enter');
    await waitFrames(page, 6);
    const enterFullScreen = await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
    const afterEnter = await shot(page, 'page-after-enter-on-button');
    check(enterFullScreen === 'stage', `Enter on "Full screen" presses it (${enterFullScreen})`);
    check(changedShare(menu, afterEnter, 16, MENU_NEW_GAME) < 0.01, 'Enter on "Full screen" starts no race: the menu stays');
    await page.evaluate(() => document.exitFullscreen());
    await waitFrames(page, 4);
    await page.focus('#canvas');
    await page.keyboard.press('Tab');
    check(await page.evaluate(() => document.activeElement !== document.getElementById('canvas')), 'Tab leaves the canvas');
    // A click on the text under the picture: the keys are the page's again.
    await page.evaluate(() => document.exitPointerLock());
    await page.click('#controls h2');
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.keyboard.press('PageDown');
    await new Promise(r => setTimeout(r, 500));
    const pageScrolled = await page.evaluate(() => window.scrollY);
    check(pageScrolled > 0, `after a click beside the picture, Page Down scrolls the page (${pageScrolled} px)`);
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.close();

    // ---- Escape tapped as races begin; each race left by "Exit", the game started again by "Play again".
    const game = await openGame(browser, `${server.url}?nolock`, errors);
    await game.evaluate(() => { window.notReloaded = true; });
    await uncover(game);
    const client = await game.target().createCDPSession();
    const menuPicture = await shot(game, 'escape-menu');
    // (An Escape in the very read that carries Enter's release is the menu's, before any race.)
    for (const [k, frames] of [1, 2, 3, 5, 8].entries()) {
      await game.focus('#canvas');
      await tap(client, 'Enter', 'Enter', 13);
      await waitFrames(game, frames);
      await tap(client, 'Escape', 'Escape', 27);
      await waitFrames(game, 6);
      const still = await standsStill(game, `escape-${k}-paused`, 12);
      const left = changedShare(menuPicture, await shot(game), 16, MENU_NEW_GAME) > 0.3;
      check(left && still, `race ${k + 1}: Escape tapped ${frames} frames after Enter pauses the race (left the menu ${left}, stands still ${still})`);
      if (!still) {
        // Paused the slow way, to go on to the next race.
        await game.keyboard.down('Escape');
        await waitFrames(game, 3);
        await game.keyboard.up('Escape');
        await waitFrames(game, 6);
      }
      await clickAt(game, 500, 430, `escape-${k}-pointing`);  // the pause screen's "Exit"
      await game.waitForFunction(() => window.zarvola.status === 'ended', {timeout: 30000});
      check(await game.$eval('#again', b => !b.hidden), `race ${k + 1}: "Exit" ends the game and the page offers "Play again"`);
      await game.click('#again');
      await game.waitForFunction(n => window.zarvola.status === 'running' && window.zarvola.runs === n, {timeout: 120000}, k + 2);
      await waitFrames(game, 10);
      const anew = await shot(game, `escape-${k}-again`);
      check(changedShare(menuPicture, anew, 16, MENU_NEW_GAME) < 0.01 && await game.evaluate(() => window.notReloaded === true),
            `race ${k + 1}: "Play again" starts the game anew at its menu, without a reload`);
      Object.assign(mouseAt, {x: 512, y: 384 + 48});
      await game.mouse.move(mouseAt.x, mouseAt.y);
    }

    // ---- Leaving asks first while a race runs, not at the menu.
    let asked = null;
    game.on('dialog', dialog => {
      asked = dialog.type();
      dialog.dismiss();
    });
    await game.evaluate(() => location.reload()).catch(() => {});
    await game.waitForNavigation({timeout: 5000}).catch(() => {});
    check(asked === null, `at the menu a reload asks nothing (${asked})`);
    await game.waitForFunction(() => window.zarvola && window.zarvola.status === 'running', {timeout: 300000});
    await uncover(game);
    await game.focus('#canvas');
    await game.keyboard.press('Enter');
    await waitFrames(game, 6);
    await game.evaluate(() => location.reload()).catch(() => {});
    await new Promise(r => setTimeout(r, 1000));
    check(asked === 'beforeunload', `a reload in a race asks first (${asked})`);
    await game.close();
  } finally {
    await browser.close();
    server.close();
  }
  check(errors.length === 0, `no console or WebGL errors (${errors.join(' | ')})`);
  process.exit(failures.length ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
