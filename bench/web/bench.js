// The frame benchmark in headless Chromium: serves the benchmark page, loads it several times to time
// start-up (from the start of the page's load to the end of the game's first frame), then runs the frames
// and prints the page's table. Given the Linux benchmark and its game folder, it runs that on the GLES 2
// back end too and prints the browser's race frames against Linux's. Prints figures, asserts nothing.
// Usage: node bench.js SITE [LINUX_BENCH_FRAMES LINUX_GAME_FOLDER] [--frames N] [--startups N]
'use strict';
const path = require('path');
const {execFileSync} = require('child_process');
const {launch} = require('../../tests/web/browser');
const http = require('http');
const fs = require('fs');

// The site served as tests/web/serve.js serves it, but cross-origin isolated, so that the page's clock
// ticks in microseconds rather than in tenths of a millisecond.
function serve(folder) {
  const root = path.resolve(folder);
  const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm'};
  const server = http.createServer((request, response) => {
    const file = path.join(root, decodeURIComponent(new URL(request.url, 'http://here').pathname));
    if (!file.startsWith(root)) return response.writeHead(403).end();
    fs.readFile(file, (error, bytes) => {
      if (error) return response.writeHead(404).end();
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                               'Cross-Origin-Opener-Policy': 'same-origin',
                               'Cross-Origin-Embedder-Policy': 'require-corp'});
      response.end(bytes);
    });
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => {
    resolve({url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()});
  }));
}

const args = process.argv.slice(2);
const options = {'--frames': '100', '--startups': '9'};
const plain = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] in options && i + 1 < args.length) options[args[i]] = args[++i];
  else plain.push(args[i]);
}
const [site, linuxBench, linuxGame] = plain;
if (!site) {
  console.error('usage: node bench.js SITE [LINUX_BENCH_FRAMES LINUX_GAME_FOLDER] [--frames N] [--startups N]');
  process.exit(2);
}

// The median of the row named `name` in a printed table, in milliseconds.
function medianOf(lines, name) {
  const line = lines.find(l => l.startsWith(name));
  const cells = line ? line.slice(name.length).trim().split(/\s+/) : [];
  return cells.length >= 3 ? Number(cells[2]) : NaN;
}

(async () => {
  const server = await serve(site);
  const browser = await launch();
  const errors = [];
  let lines = [];
  try {
    const watch = page => {
      page.on('console', m => { if (m.type() === 'error' || /WebGL/.test(m.text())) errors.push(m.text()); });
      page.on('pageerror', e => errors.push(String(e)));
    };
    // The first load warms Chromium's compiled-code and shader caches, as the Linux one warms the file cache.
    const startups = [];
    for (let i = 0; i <= Number(options['--startups']); ++i) {
      const page = await browser.newPage();
      watch(page);
      await page.goto(server.url + 'bench.html?startup');
      await page.waitForFunction('window.firstFrameMs !== undefined', {timeout: 120000});
      const ms = await page.evaluate('window.firstFrameMs');
      await page.close();
      if (i > 0) startups.push(ms.toFixed(3));
    }
    const page = await browser.newPage();
    watch(page);
    await page.goto(server.url + 'bench.html');
    const result = await page.evaluate(a => window.bench(a),
                                       ['--frames', options['--frames'], '--startup-ms', startups.join(',')]);
    lines = result.lines;
    const isolated = await page.evaluate('window.crossOriginIsolated');
    console.log(`Headless Chromium ${await browser.version()}, WebGL on SwiftShader` +
                `${isolated ? ', cross-origin isolated (fine clock)' : ', clock in 0.1 ms steps'}:`);
    for (const l of lines) console.log(l);
    if (result.status !== 0) console.log(`the page's benchmark ended with status ${result.status}`);
  } finally {
    await browser.close();
    server.close();
  }
  if (errors.length) console.log(`console or WebGL errors: ${errors.join(' | ')}`);
  if (!linuxBench) return;

  const linux = execFileSync(path.resolve(linuxBench),
                             ['--renderer=gles2', '--frames', options['--frames'], '--startups', options['--startups']],
                             {cwd: linuxGame, encoding: 'latin1', maxBuffer: 1 << 24}).trim().split('\n');
  console.log('\nLinux, GLES 2 back end:');
  for (const l of linux) console.log(l);
  console.log('\nThe browser against Linux on GLES 2 (medians):');
  for (const name of ['menu frame', 'race frame, camera mode 3', 'race frame, camera mode 1',
                      'one textured screen pass', 'start-up to first swap']) {
    const web = medianOf(lines, name), native = medianOf(linux, name);
    console.log(`  ${name.padEnd(28)} ${web.toFixed(3).padStart(9)} ms over ${native.toFixed(3).padStart(9)} ms` +
                ` = ${(web / native).toFixed(2)}x`);
  }
})().catch(e => { console.error(e); process.exit(1); });
