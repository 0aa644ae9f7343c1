// The browser build played in headless Chromium with real key and pointer events, its pictures read
// back as pixels: the cover and "Click to play"; the menu's high-score panel with no record yet; a race
// started with Enter and Up held from the start, won by taking the first checkpoint (the HUD's count
// turns), paused and left with "Back Menu"; the name entry showing the player alone at the top with 1,
// typed with a Turkish letter and saved; a second race, looked at through the six camera views, lost
// to an opponent's checkpoint, and its game-over screen; and a reload whose high-score panel shows
// "Ayşe" as the Linux GLES 2 back end draws the same frame of that session from the same record file.
// Leaves the first session's journal for the determinism test.
// Usage: node play_test.js SITE_FOLDER OUTPUT_FOLDER LINUX_REPLAY LINUX_GAME_FOLDER JOURNAL_FRAMES
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const {launch, encodePng, changedShare, shareWithin} = require('./browser');
const {gameScreen} = require('./game_screen');
const {glyphBox, textPixels, textDifference} = require('./text_pixels');
const {serve} = require('./serve');

const [site, out, linuxReplay, linuxGame, journalFrames] = process.argv.slice(2).map(a => path.resolve(a));
fs.mkdirSync(out, {recursive: true});
const {shot, mouseAt, clickAt, waitFrames, openGame, watch} = gameScreen(out);
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// Pixels of a box whose some channel differs by more than `levels`.
function pixelsApart(a, b, levels, box) {
  return Math.round((1 - shareWithin(a, b, levels, box)) * (box.x1 - box.x0) * (box.y1 - box.y0));
}

// The Linux tools run headless and silent.
const linuxEnv = () => ({SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy', ...process.env});

// The Linux GLES 2 back end's picture of one journal frame, over the game's doku/ and the given record
// file, as {width, height, rgb}, written to OUTPUT_FOLDER/name.png too.
function linuxFrame(journal, frame, record, name) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvola-play-'));
  try {
    fs.mkdirSync(path.join(folder, 'doku'));
    for (const entry of fs.readdirSync(path.join(linuxGame, 'doku')))
      if (entry !== 'skor.ytl') fs.symlinkSync(path.resolve(linuxGame, 'doku', entry), path.join(folder, 'doku', entry));
    fs.writeFileSync(path.join(folder, 'doku', 'skor.ytl'), record);
    execFileSync(journalFrames, [path.resolve(journal), folder, String(frame)],
                 {cwd: folder, env: {...linuxEnv(), XDG_CONFIG_HOME: folder}, encoding: 'latin1'});
    const picture = {width: 1024, height: 768, rgb: fs.readFileSync(path.join(folder, `${frame}.rgb`))};
    fs.writeFileSync(path.join(out, `${name}.png`), encodePng(picture));
    return picture;
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

const MENU_NEW_GAME = {x0: 712, y0: 182, x1: 908, y1: 228};
// The menu's panel, and in it the high-score panel's "Player name: " line (the name from its 14th
// character on: "Ayşe" fills four).
const MENU_PANEL = {x0: 50, y0: 150, x1: 700, y1: 550};
const RECORD_NAME = {x0: 190, y0: 283, x1: 240, y1: 302};
// The name entry's field, where the name is typed ("Ayşe" at 250,200).
const NAME_FIELD = {x0: 250, y0: 183, x1: 300, y1: 202};
// The HUD: the large count of the watched car ("  %d" at 15,350) and each opponent's count, on the
// lines under the player's ("%s : %d" from 15,95 on, 20 px apart).
const HUD_COUNT = glyphBox(15, 350, 2, true);
const DRIVERS = ['Zambilo', 'Pukk', 'Fendur', 'Zembo', 'Zip Toruk', 'Korvandi'];
const HUD_OPPONENT_COUNTS = DRIVERS.map((name, i) => glyphBox(15, 95 + 20 * i, name.length + 3));
const opponentsMoved = (a, b) => HUD_OPPONENT_COUNTS.reduce((n, box) => n + textDifference(a, box, b), 0);
// The name entry's standings: "%s%d. %.*s : %d%s" from 150,270, 25 px apart; the player's own line is
// "> 1. Oyuncu : N <".
const rankBox = line => glyphBox(150, 270 + 25 * line, 2);
const PLAYER_COUNT = glyphBox(150, 270, 14);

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
    await clickAt(page, 800, 345, '1-pointing');  // "High Score"
    await waitFrames(page, 4);
    const emptyPanel = await shot(page, '1-high-score-empty');
    check(changedShare(menu, emptyPanel, 16, MENU_NEW_GAME) < 0.01, '"High Score" keeps the menu');
    check(textPixels(emptyPanel, RECORD_NAME) === 0, 'with no record the high-score panel shows no name');

    // The first checkpoint lies straight ahead of the player's box, and the player's car, the quickest
    // off the line, takes it when it sets off at once: Up is held from the race's first frame. The race
    // is paused as soon as the HUD's count turns, before an opponent reaches the next checkpoint.
    await page.keyboard.press('Enter');
    await page.keyboard.down('ArrowUp');
    await waitFrames(page, 2);
    const grid = await shot(page, '2-race-start');
    check(changedShare(menu, grid, 16) > 0.3, 'Enter leaves the menu for the race');
    check(textPixels(grid, HUD_COUNT) > 20, `the HUD shows the player's count (${textPixels(grid, HUD_COUNT)} text pixels)`);
    const started = Date.now();
    const turned = await watch(page, null, HUD_COUNT, 120, p => textDifference(grid, HUD_COUNT, p) > 15);
    const moving = await shot(page, '3-race-scored');
    await page.keyboard.press('Escape');
    await page.keyboard.up('ArrowUp');
    check(turned !== null, `Up held from the start drives the car into the first checkpoint: the HUD's count turns (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    check(changedShare(grid, moving, 16) > 0.1, 'Up moves the car: the picture changes');
    // The speedometer: the bottom right corner of the picture.
    check(changedShare(grid, moving, 16, {x0: 768, y0: 576, x1: 1024, y1: 768}) > 0.005,
          'Up moves the car: the speedometer changes');
    check(opponentsMoved(grid, moving) <= 3, `the opponents' counts stay as they were (${opponentsMoved(grid, moving)} pixels moved)`);

    await waitFrames(page, 6);
    const paused = await shot(page, '5-paused');
    await waitFrames(page, 20);
    const stillPaused = await shot(page, '5-paused-later');
    check(changedShare(moving, paused, 16) > 0.02, 'Escape shows the pause screen');
    check(changedShare(paused, stillPaused, 0) === 0, 'the race stands still while paused');

    await clickAt(page, 500, 350, '5-pointing');  // "Back Menu": the race is judged
    await waitFrames(page, 10);
    const entry = await shot(page, '6-name-entry');
    check(changedShare(paused, entry, 16) > 0.02, '"Back Menu" ends the race and shows how it went');
    // Won: the name entry's standings read "> 1. Oyuncu : 1 <" first (the count drawn as the rank
    // before it is), and the next line's rank is not 1, so every opponent has fewer.
    const rankOne = textPixels(entry, rankBox(0));
    check(rankOne > 10 && textDifference(entry, rankBox(0), entry, PLAYER_COUNT) <= 3,
          `the name entry lists the player first with 1 checkpoint (${textDifference(entry, rankBox(0), entry, PLAYER_COUNT)} of ${rankOne} pixels apart)`);
    check(textDifference(entry, rankBox(0), entry, rankBox(1)) > 10, 'the opponents are ranked below the player');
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
    check(textDifference(entry, NAME_FIELD, typed) > 30, 'the typed name shows in its box');
    await clickAt(page, 800, 670, '7-pointing');  // "OK"
    await waitFrames(page, 10);
    await page.evaluate(() => window.zarvola.persisted());
    const record = await page.evaluate(() => {
      try { return Array.from(Module.FS.readFile('/doku/skor.ytl')); } catch (e) { return []; }
    });
    check(record.length === 36, `the record file holds one record (${record.length} bytes)`);
    check(Buffer.from(record.slice(0, 5)).equals(Buffer.from([0x41, 0x79, 0xfe, 0x65, 0])),
          `the record's name is "Ayşe" in code page 1254 (${Buffer.from(record.slice(0, 5)).toString('hex')})`);
    // The run up to this won race and the record it stored, for the record board's check in scripts/test.sh.
    fs.writeFileSync(path.join(out, 'won-race.journal'), Buffer.from(await page.evaluate(() => Array.from(window.zarvola.journalBytes()))));
    fs.writeFileSync(path.join(out, 'won-race.skor.ytl'), Buffer.from(record));
    const afterSave = await shot(page, '8-after-save');
    check(changedShare(menu, afterSave, 16, MENU_NEW_GAME) < 0.01, '"OK" saves and leads to the menu');

    // A second race, lost: the player stands, looking through the six camera views, while the
    // opponents drive to the checkpoint that follows.
    await page.keyboard.press('Enter');
    await waitFrames(page, 2);
    const standing = await shot(page, '9-race-two');
    const views = [];
    for (let v = 0; v < 6; ++v) {
      await page.keyboard.press('KeyC');
      await waitFrames(page, 6);
      views.push(await shot(page, `9-view-${v + 1}`));
    }
    for (let a = 0; a < 6; ++a)
      for (let b = a + 1; b < 6; ++b)
        check(changedShare(views[a], views[b], 16) > 0.05, `camera views ${a + 1} and ${b + 1} differ`);
    const overtaken = await watch(page, '9-race-two-scored', null, 300,
                                  p => opponentsMoved(standing, p) > 10);
    check(overtaken !== null, 'in the second race an opponent takes a checkpoint: its HUD count turns');
    await page.keyboard.press('Escape');
    await waitFrames(page, 6);
    const pausedAgain = await shot(page, '9-paused');
    await clickAt(page, 500, 350, '9-pointing');  // "Back Menu": the race is judged
    await waitFrames(page, 10);
    const over = await shot(page, '10-game-over');
    check(changedShare(pausedAgain, over, 16) > 0.02, '"Back Menu" ends the lost race and shows how it went');
    check(changedShare(entry, over, 16, {x0: 700, y0: 650, x1: 900, y1: 700}) > 0.05, 'a lost race asks for no name');
    await clickAt(page, 500, 450, '10-pointing');  // "Back Menu" of the game-over screen
    await waitFrames(page, 10);
    const menuAgain = await shot(page, '10-menu-again');
    // The menu's "New Game" button, in front of whatever the camera shows.
    check(changedShare(menu, menuAgain, 16, MENU_NEW_GAME) < 0.01, '"Back Menu" of the game-over screen leads to the menu');
    fs.writeFileSync(path.join(out, 'play.journal'), Buffer.from(await page.evaluate(() => Array.from(window.zarvola.journalBytes()))));
    await page.close();

    const again = await openGame(browser, `${server.url}?nolock`, errors);
    const kept = await again.evaluate(() => {
      try { return Array.from(Module.FS.readFile('/doku/skor.ytl')); } catch (e) { return []; }
    });
    check(Buffer.from(kept).equals(Buffer.from(record)), `the record survives the reload (${Buffer.from(kept).toString('hex')})`);
    const playBox = await again.$eval('#play', b => { const r = b.getBoundingClientRect(); return {x: r.x + r.width / 2, y: r.y + r.height / 2}; });
    await again.mouse.click(playBox.x, playBox.y);
    Object.assign(mouseAt, playBox);
    await waitFrames(again, 10);
    const reloaded = await shot(again, '11-menu-after-reload');
    check(changedShare(menu, reloaded, 16, MENU_NEW_GAME) < 0.01, 'after a reload the game starts again at the menu');
    await clickAt(again, 800, 345, '11-pointing');  // "High Score"
    await waitFrames(again, 4);
    // The game's frames stop while the panel is shot, and the journal then holds every frame before the
    // one on screen: a frame is written once the next one begins. The frames go on, so that it is
    // written too.
    await again.evaluate(() => Module.pauseMainLoop());
    await waitFrames(again, 2);
    const panel = await shot(again, '11-high-score-after-reload');
    const journalBytes = async () => Buffer.from(await again.evaluate(() => Array.from(window.zarvola.journalBytes())));
    const shownJournal = path.join(out, 'reload-shown.journal');
    fs.writeFileSync(shownJournal, await journalBytes());
    await again.evaluate(() => Module.resumeMainLoop());
    await waitFrames(again, 4);
    const reloadJournal = path.join(out, 'reload.journal');
    fs.writeFileSync(reloadJournal, await journalBytes());
    await again.close();
    check(textDifference(emptyPanel, RECORD_NAME, panel) > 30,
          `after the reload the high-score panel shows a name (${textPixels(panel, RECORD_NAME)} text pixels)`);

    // The same frame drawn on Linux from the same record file, and from one whose name lacks the ş: the
    // browser's panel is the first, pixel for pixel, and the name's box tells the two apart.
    const replayed = /replayed (\d+) frames/.exec(execFileSync(linuxReplay, [shownJournal],
                                                               {cwd: linuxGame, env: linuxEnv(), encoding: 'latin1'}));
    check(replayed !== null && Number(replayed[1]) > 10,
          `Linux replays the reloaded session's journal up to the panel's frame (${replayed && replayed[1]})`);
    const last = replayed ? Number(replayed[1]) : 0;
    const linux = linuxFrame(reloadJournal, last, Buffer.from(record), '11-high-score-linux');
    const plain = Buffer.from(record);
    plain[2] = 0x73;  // s
    const linuxPlain = linuxFrame(reloadJournal, last, plain, '11-high-score-linux-ayse');
    const panelShare = shareWithin(panel, linux, 8, MENU_PANEL);
    check(panelShare >= 0.99, `the reloaded menu's panel: ${(100 * panelShare).toFixed(2)}% of pixels within 8 levels of Linux GLES 2`);
    // The ş's cedilla alone is a few pixels, so the name's box is judged by pixels, not by share.
    const nameApart = pixelsApart(panel, linux, 8, RECORD_NAME);
    const cedilla = pixelsApart(linuxPlain, linux, 8, RECORD_NAME);
    check(nameApart <= 2, `its name "Ayşe" as Linux GLES 2 draws it (${nameApart} pixels more than 8 levels apart)`);
    check(cedilla >= 5, `where "Ayse" would differ from it (${cedilla} pixels apart)`);
    check(textDifference(typed, NAME_FIELD, panel, RECORD_NAME) <= 3, 'the panel\'s name is the one typed in the name entry');
  } finally {
    await browser.close();
    server.close();
  }
  check(errors.length === 0, `no console or WebGL errors (${errors.join(' | ')})`);
  process.exit(failures.length ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
