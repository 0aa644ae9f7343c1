// The browser game with a record board, in headless Chromium, over a real board (zarvola_board verifying
// with zarvola_verify on the Linux build's generated assets) that also serves the site:
// - a race won in the game on a page from another host that names the board (?board=URL): the page, not
//   the picture, offers "Send this race to the board"; the button sends the journal, the board verifies
//   it with the typed name, and the page shows the race's place;
// - the board's page lists the race first, its name decoded from the game's code page;
// - the race watched from the board's own site (?watch=ID): the first thing seen is the race, the
//   watcher's keys change nothing, it plays to the name entry, whose picture is the Linux GLES 2 back end's
//   picture of the same journal frame, and the standings the viewer ended with are the board's; Escape
//   leaves for the board's page.
// Usage: node board_test.js SITE_FOLDER ZARVOLA_BOARD ZARVOLA_VERIFY LINUX_GAME_FOLDER JOURNAL_FRAMES OUTPUT_FOLDER
// Exits 77 (skipped) when the Linux build has no board.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawn, execFileSync} = require('child_process');
const {launch, decodePng, shareWithin, changedShare} = require('./browser');
const {gameScreen} = require('./game_screen');
const {glyphBox, textPixels} = require('./text_pixels');
const {serve} = require('./serve');

const [site, boardProgram, verifyProgram, linuxGame, journalFrames, out] = process.argv.slice(2).map(a => path.resolve(a));
if (!fs.existsSync(boardProgram) || !fs.existsSync(verifyProgram)) {
  console.log(`no record board in the Linux build (${boardProgram}): skipped`);
  process.exit(77);
}
fs.mkdirSync(out, {recursive: true});
const {shot, mouseAt, clickAt, waitFrames, openGame} = gameScreen(out);
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// A folder holding the game's doku/ (without a record), for the board and for the Linux pictures.
function gameFolder(prefix) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  fs.mkdirSync(path.join(folder, 'doku'));
  for (const name of fs.readdirSync(path.join(linuxGame, 'doku')))
    if (name !== 'skor.ytl') fs.symlinkSync(path.resolve(linuxGame, 'doku', name), path.join(folder, 'doku', name));
  return folder;
}

// The board on a free port of 127.0.0.1, serving the site too.
function startBoard(folder) {
  return new Promise((resolve, reject) => {
    const child = spawn(boardProgram, ['--database', path.join(folder, 'board.sqlite'), '--port', '0', '--verifier',
                                       verifyProgram, '--site', site], {cwd: folder, stdio: ['ignore', 'pipe', 'pipe']});
    let said = '';
    child.stdout.on('data', d => {
      said += d;
      const m = /127\.0\.0\.1:(\d+)/.exec(said);
      if (m) resolve({child, url: `http://127.0.0.1:${m[1]}/`});
    });
    child.stderr.on('data', d => process.stderr.write(`board: ${d}`));
    child.on('exit', code => reject(new Error(`the board stopped (${code})`)));
  });
}

// The HUD's large count of the watched car ("  %d" at 15,350).
const HUD_COUNT = glyphBox(15, 350, 2, true);

// A won race, whatever the machine's speed: Up held for a second and a half (the race runs on the clock,
// and no opponent reaches a checkpoint that soon, so a tie at worst, which is a win), then "Back Menu" from
// the pause screen, the name typed ("Ayşe", ş as a Turkish keyboard types it) and "OK".
async function winRace(page) {
  await page.keyboard.press('Enter');
  await page.keyboard.down('ArrowUp');
  const began = Date.now();
  await waitFrames(page, 3);
  await new Promise(r => setTimeout(r, Math.max(0, 1500 - (Date.now() - began))));
  await page.keyboard.press('Escape');
  await page.keyboard.up('ArrowUp');
  await waitFrames(page, 6);
  await clickAt(page, 500, 350, 'a-pause');  // "Back Menu"
  await waitFrames(page, 10);
  const client = await page.target().createCDPSession();
  for (const [key, code, vk] of [['A', 'KeyA', 65], ['y', 'KeyY', 89], ['ş', 'Semicolon', 186], ['e', 'KeyE', 69]]) {
    const shift = key === key.toUpperCase() && key !== key.toLowerCase() ? 8 : 0;
    if (shift) await page.keyboard.down('Shift');
    await client.send('Input.dispatchKeyEvent', {type: 'keyDown', key, code, text: key, unmodifiedText: key,
                                                 windowsVirtualKeyCode: vk, modifiers: shift});
    await client.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code, windowsVirtualKeyCode: vk, modifiers: shift});
    if (shift) await page.keyboard.up('Shift');
    await waitFrames(page, 3);
  }
  await shot(page, 'a-name-typed');
  await clickAt(page, 800, 670, 'a-name-entry');  // "OK"
  await waitFrames(page, 10);
}

const getJson = async url => (await fetch(url)).json();

(async () => {
  const folder = gameFolder('zarvola-board-web-');
  let board = null, server = null, browser = null;
  const errors = [];
  try {
    board = await startBoard(folder);
    server = await serve(site);
    browser = await launch();

    // ---- (a) A won race sent from a page served elsewhere, naming the board.
    const page = await openGame(browser, `${server.url}?nolock&board=${encodeURIComponent(board.url)}`, errors);
    check(await page.evaluate(() => window.zarvola.status) === 'running', 'the game starts');
    check(await page.$eval('#board-bar', b => b.hidden), 'nothing is offered before a race is won');
    const box = await page.$eval('#play', b => { const r = b.getBoundingClientRect(); return {x: r.x + r.width / 2, y: r.y + r.height / 2}; });
    await page.mouse.click(box.x, box.y);
    Object.assign(mouseAt, box);
    await waitFrames(page, 10);
    await winRace(page);
    await page.waitForFunction(() => !document.getElementById('board-bar').hidden, {timeout: 60000}).catch(() => {});
    const offer = await page.evaluate(() => {
      const bar = document.getElementById('board-bar'), button = document.getElementById('board-send');
      const b = bar.getBoundingClientRect(), c = document.getElementById('canvas').getBoundingClientRect();
      return {shown: !bar.hidden, text: button.textContent, buttonShown: !button.hidden,
              overEdge: b.bottom >= c.bottom - 1 && b.top > c.top + c.height / 2};
    });
    check(offer.shown && offer.buttonShown && offer.text === 'Send this race to the board',
          `after the saved record the page offers "${offer.text}"`);
    check(offer.overEdge, 'the offer sits over the picture\'s bottom edge, in the page');
    await page.screenshot({path: path.join(out, 'a-offer.png')});
    if (!offer.shown) throw new Error('nothing was offered: the race was not won, or the page did not hear of its record');
    await page.click('#board-send');
    await page.waitForFunction(() => !['none', 'sending', 'queued'].includes(window.zarvola.board.state), {timeout: 300000});
    const sent = await page.evaluate(() => ({...window.zarvola.board, status: document.getElementById('board-status').textContent}));
    await page.screenshot({path: path.join(out, 'a-verified.png')});
    console.log(`the page says: ${sent.status}`);
    check(sent.state === 'verified', `the board verifies the race sent from another host (${sent.state} ${sent.reason})`);
    check(sent.place === 1 && sent.total === 1 && /place 1 of 1\b/.test(sent.status),
          `the page shows the race's place (${sent.place} of ${sent.total})`);
    const race = await getJson(`${board.url}api/races/${sent.id}`);
    check(race.nameHex === '4179fe65' && race.name === 'Ayşe' && race.platform === 'web',
          `the board's race holds the typed name from the browser (${race.name}, ${race.nameHex}, ${race.platform})`);
    check(race.raceStartFrame > 0 && race.raceStartFrame < race.frames,
          `and the journal frame where the race begins (${race.raceStartFrame} of ${race.frames})`);
    await page.close();

    // ---- (b) The board's page lists it.
    const list = await browser.newPage();
    await list.goto(`${board.url}board.html`);
    await list.waitForSelector('tr.record', {timeout: 30000});
    const rows = await list.$$eval('tr.record', trs => trs.map(tr => ({cells: [...tr.cells].map(td => td.textContent),
                                                                       watch: tr.querySelector('a') && tr.querySelector('a').getAttribute('href')})));
    await list.screenshot({path: path.join(out, 'b-board.png')});
    check(rows.length === 1 && rows[0].cells[0] === '1' && rows[0].cells[1] === 'Ayşe' && rows[0].cells[2] === String(race.player),
          `the board page lists the race first as "Ayşe" (${JSON.stringify(rows)})`);
    check(rows.length === 1 && rows[0].watch === `index.html?watch=${sent.id}`, 'with a link to watch it');
    await list.close();

    // The game's page finds the board that serves it, and finds none on a plain static host.
    for (const [url, wanted] of [[`${board.url}index.html?nolock`, board.url], [`${server.url}?nolock`, null]]) {
      const p = await browser.newPage();
      p.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
      await p.goto(url);
      await p.waitForFunction(() => window.zarvola && window.zarvola.board && window.zarvola.board.checked, {timeout: 60000});
      const found = await p.evaluate(() => window.zarvola.board.url);
      check(found === wanted, `the page at ${url} finds the board ${wanted} (${found})`);
      await p.close();
    }

    // ---- (c) Watched from the board's own site.
    const journal = Buffer.from(await (await fetch(`${board.url}api/races/${sent.id}/journal`)).arrayBuffer());
    fs.writeFileSync(path.join(out, 'watched.journal'), journal);
    const viewer = await openGame(browser, `${board.url}index.html?watch=${sent.id}`, errors);
    const first = await viewer.evaluate(() => ({status: window.zarvola.status, state: window.zarvola.watch.state,
                                                 button: document.getElementById('play').textContent}));
    check(first.status === 'running' && first.state === 'playing' && first.button === 'Click to watch',
          `the viewer is up behind "${first.button}" (${first.status}, ${first.state})`);
    // The viewer's first picture, behind the cover, read from the canvas itself: the race, with its HUD.
    const firstUrl = await viewer.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
    const firstPng = Buffer.from(firstUrl.slice(firstUrl.indexOf(',') + 1), 'base64');
    fs.writeFileSync(path.join(out, 'c-watch-first.png'), firstPng);
    const opening = {...decodePng(firstPng), x0: 0, y0: 0};
    check(textPixels(opening, HUD_COUNT) > 20, `the first picture shown is the race: its HUD (${textPixels(opening, HUD_COUNT)} text pixels)`);
    await viewer.click('#play');
    // The watcher's keys and pointer: none of them may change the race.
    await viewer.keyboard.down('ArrowLeft');
    for (const key of ['KeyC', 'KeyV', 'Enter', 'Space', 'KeyM']) {
      await viewer.keyboard.press(key);
      await waitFrames(viewer, 2);
    }
    await viewer.mouse.click(500, 350);
    await viewer.keyboard.up('ArrowLeft');
    await viewer.waitForFunction(() => ['ended', 'failed'].includes(window.zarvola.watch.state), {timeout: 600000});
    const ended = await viewer.evaluate(() => window.zarvola.watch);
    await viewer.screenshot({path: path.join(out, 'c-watch-page.png')});
    // The game's picture alone, without the page's bar over its edge.
    await viewer.$eval('#watch-bar', b => { b.style.visibility = 'hidden'; });
    const endScreen = await shot(viewer, 'c-watch-end');
    check(ended.state === 'ended' && ended.standings.reached, `the race plays to its end screen (${ended.state}, at journal frame ${ended.standings && ended.standings.frame})`);
    const standings = ended.standings || {opponents: []};
    const pairs = list => JSON.stringify((list || []).map(o => [o.name, o.checkpoints]));
    check(standings.player === race.player && pairs(standings.opponents) === pairs(race.opponents),
          `the watched race ends with the board's standings (${standings.player} ${JSON.stringify(standings.opponents)})`);
    // The end screen as Linux draws that journal frame.
    const scratch = gameFolder('zarvola-board-frames-');
    try {
      execFileSync(journalFrames, [path.join(out, 'watched.journal'), out, String(standings.frame)],
                   {cwd: scratch, env: {SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy', ...process.env, XDG_CONFIG_HOME: scratch}});
      const linux = {width: 1024, height: 768, rgb: fs.readFileSync(path.join(out, `${standings.frame}.rgb`))};
      const share = shareWithin(endScreen, linux, 8);
      check(share >= 0.99, `the end screen is the Linux GLES 2 picture of journal frame ${standings.frame}: ${(100 * share).toFixed(2)}% of pixels within 8 levels`);
      check(changedShare(opening, endScreen, 16) > 0.2, 'and it is not the race\'s picture');
    } catch (e) {
      check(false, `the Linux GLES 2 back end draws journal frame ${standings.frame} (${e.message})`);
    } finally {
      fs.rmSync(scratch, {recursive: true, force: true});
    }
    await Promise.all([viewer.waitForNavigation({timeout: 30000}), viewer.keyboard.press('Escape')]);
    check(viewer.url() === `${board.url}board.html`, `Escape leaves for the board's page (${viewer.url()})`);
    await viewer.close();
  } finally {
    if (browser) await browser.close();
    if (server) server.close();
    if (board) board.child.kill();
    fs.rmSync(folder, {recursive: true, force: true});
  }
  check(errors.length === 0, `no console or WebGL errors (${errors.join(' | ')})`);
  process.exit(failures.length ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
