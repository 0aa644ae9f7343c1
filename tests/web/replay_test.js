// The journal of the browser session replayed twice: by the replay tool built for the browser (scripted
// backend, WebGL) in headless Chromium, and by the Linux replay tool. Both must end the run alike: the
// same frame count and game state, the same race frames, the same hash of every car's record after the
// last race frame, the same checkpoint counts and the same record file; and the per-frame car hashes
// must agree all along. Then pixels: race frames spread over the run, drawn by WebGL in the browser and by
// the Linux GLES 2 back end (journal_frames), must agree on 99% of their pixels within 8 levels.
// Usage: node replay_test.js REPLAY_SITE JOURNAL LINUX_REPLAY LINUX_GAME_FOLDER JOURNAL_FRAMES OUTPUT_FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');
const {launch} = require('./browser');
const {serve} = require('./serve');

const [site, journal, linuxReplay, linuxGame, journalFrames, out] = process.argv.slice(2);
const os = require('os');
const {decodePng, shareWithin} = require('./browser');
const WIDTH = 1024, HEIGHT = 768, PICTURES = 6;

// A folder in which the Linux GLES 2 run reads the game's doku/ but writes its own record and settings.
function scratchGameFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvola-frames-'));
  fs.mkdirSync(path.join(folder, 'doku'));
  for (const name of fs.readdirSync(path.join(linuxGame, 'doku')))
    if (name !== 'skor.ytl') fs.symlinkSync(path.resolve(linuxGame, 'doku', name), path.join(folder, 'doku', name));
  return folder;
}
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// The summary lines (everything but the per-frame trace) and the trace itself.
function split(lines) {
  return {summary: lines.filter(l => !l.startsWith('frame ')), trace: lines.filter(l => l.startsWith('frame '))};
}

(async () => {
  const bytes = fs.readFileSync(journal);
  const linux = split(execFileSync(linuxReplay, ['--trace', path.resolve(journal)],
                                   {cwd: linuxGame, encoding: 'latin1', maxBuffer: 1 << 28}).trim().split('\n'));
  const server = await serve(site);
  const browser = await launch();
  const errors = [];
  let web, wanted = [], pictures = {};
  try {
    const page = await browser.newPage();
    // Chromium reports a WebGL error (INVALID_ENUM and the like) as a console warning naming WebGL.
    page.on('console', m => { if (m.type() === 'error' || /WebGL/.test(m.text())) errors.push(m.text()); });
    page.on('pageerror', e => errors.push(String(e)));
    await page.goto(server.url + 'replay.html');
    // Race frames spread over the run, from the Linux trace.
    const traced = linux.trace.map(l => Number(/^frame (\d+)/.exec(l)[1]));
    wanted = [];
    for (let k = 1; k <= PICTURES && traced.length; ++k)
      wanted.push(traced[Math.floor(k * (traced.length - 1) / PICTURES)]);
    const result = await page.evaluate((b, f) => window.replay(b, f), Array.from(bytes), wanted);
    pictures = result.pictures;
    check(result.status === 0, `the browser's replay tool ends with status 0 (${result.status})`);
    web = split(result.lines.filter(l => !l.startsWith('stderr: ')));
    for (const l of result.lines.filter(l => l.startsWith('stderr: '))) console.log(l);
  } finally {
    await browser.close();
    server.close();
  }
  console.log('Linux:   ' + linux.summary.join('\n         '));
  console.log('browser: ' + web.summary.join('\n         '));
  const raceLine = s => s.find(l => l.startsWith('race frames')) || '';
  check(/^race frames [1-9]/.test(raceLine(linux.summary)), 'the journal holds race frames');
  check(web.summary.join('\n') === linux.summary.join('\n'),
        'frames, game state, race frames, car hash, checkpoints and record match');
  let first = -1;
  for (let i = 0; i < Math.max(web.trace.length, linux.trace.length) && first < 0; ++i)
    if (web.trace[i] !== linux.trace[i]) first = i;
  check(first < 0, first < 0 ? `all ${linux.trace.length} race frames' car hashes match`
                             : `race frame hashes part at ${linux.trace[first]} / ${web.trace[first]}`);

  fs.mkdirSync(out, {recursive: true});
  const scratch = scratchGameFolder();
  try {
    execFileSync(journalFrames, [path.resolve(journal), out, ...wanted.map(String)],
                 {cwd: scratch, env: {...process.env, XDG_CONFIG_HOME: scratch}, encoding: 'latin1'});
  } catch (e) {
    check(false, `the Linux GLES 2 back end draws the frames (${e.message})`);
  }
  fs.rmSync(scratch, {recursive: true, force: true});
  for (const frame of wanted) {
    const url = pictures[frame];
    const rgbFile = path.join(out, `${frame}.rgb`);
    if (!url || !fs.existsSync(rgbFile)) {
      check(false, `race frame ${frame} drawn by both`);
      continue;
    }
    const png = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
    fs.writeFileSync(path.join(out, `browser-${frame}.png`), png);
    const browserPicture = decodePng(png);
    const linuxPicture = {width: WIDTH, height: HEIGHT, rgb: fs.readFileSync(rgbFile)};
    const share = shareWithin(browserPicture, linuxPicture, 8);
    check(share >= 0.99, `race frame ${frame}: ${(100 * share).toFixed(2)}% of pixels within 8 levels of Linux GLES 2`);
  }
  check(errors.length === 0, `no console or WebGL errors (${errors.join(' | ')})`);
  process.exit(failures.length ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
