// The journal of the browser session replayed twice: by the replay tool built for the browser (scripted
// backend, WebGL) in headless Chromium, and by the Linux replay tool. Both must end the run alike: the
// same frame count and game state, the same race frames, the same hash of every car's record after the
// last race frame, the same checkpoint counts and the same record file; and the per-frame car hashes
// must agree all along.
// Usage: node replay_test.js REPLAY_SITE JOURNAL LINUX_REPLAY LINUX_GAME_FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');
const {launch} = require('./browser');
const {serve} = require('./serve');

const [site, journal, linuxReplay, linuxGame] = process.argv.slice(2);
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
  let web;
  try {
    const page = await browser.newPage();
    page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', e => errors.push(String(e)));
    await page.goto(server.url + 'replay.html');
    const result = await page.evaluate(b => window.replay(b, []), Array.from(bytes));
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
  check(errors.length === 0, `no console errors (${errors.join(' | ')})`);
  process.exit(failures.length ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
