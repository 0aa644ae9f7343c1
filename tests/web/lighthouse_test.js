// The served site audited by Lighthouse (tests/web/node_modules, pinned by package-lock.json) in Debian's
// Chromium, with the desktop and the mobile presets: accessibility, best practices and SEO must reach 90
// in both; performance is printed with its largest costs (a figure of this machine, not a verdict).
// Usage: node lighthouse_test.js SITE_FOLDER OUTPUT_FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const {execFile} = require('child_process');
const {promisify} = require('util');
const {serve} = require('./serve');

const [site, out] = process.argv.slice(2).map(a => path.resolve(a));
fs.mkdirSync(out, {recursive: true});
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}
const CHROMIUM = process.env.ZARVOLA_CHROMIUM || '/usr/bin/chromium';
const lighthouse = path.join(__dirname, 'node_modules', '.bin', 'lighthouse');

(async () => {
  const server = await serve(site);
  try {
    for (const preset of ['desktop', 'mobile']) {
      const report = path.join(out, `lighthouse-${preset}.json`);
      // Run apart, so that this process's server answers meanwhile.
      await promisify(execFile)(lighthouse, [server.url, ...(preset === 'desktop' ? ['--preset=desktop'] : []),
        `--chrome-path=${CHROMIUM}`, '--chrome-flags=--headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader --disable-dev-shm-usage',
        '--output=json', `--output-path=${report}`, '--quiet'], {timeout: 300000});
      const {categories, audits} = JSON.parse(fs.readFileSync(report, 'utf8'));
      const score = id => Math.round(categories[id].score * 100);
      // Each metric with its own score (what it costs the whole), the longest tasks and what the
      // largest paint was.
      const costs = ['total-blocking-time', 'largest-contentful-paint', 'speed-index', 'first-contentful-paint',
                     'cumulative-layout-shift']
        .map(id => `${id} ${audits[id].displayValue} (score ${Math.round(audits[id].score * 100)})`).join(', ');
      console.log(`${preset}: performance ${score('performance')}: ${costs}`);
      const tasks = ((audits['long-tasks'] || {}).details || {}).items || [];
      console.log(`${preset}: longest tasks: ` + tasks.slice(0, 3).map(t =>
        `${Math.round(t.duration)} ms at ${Math.round(t.startTime)} ms (${path.basename(String(t.url))})`).join('; '));
      const paint = ((audits['largest-contentful-paint-element'] || {}).details || {}).items || [];
      const element = paint.length && paint[0].items && paint[0].items[0] && paint[0].items[0].node;
      if (element) console.log(`${preset}: largest paint: ${element.snippet}`);
      for (const id of ['accessibility', 'best-practices', 'seo'])
        check(score(id) >= 90, `${preset}: ${id} ${score(id)}`);
    }
  } finally {
    server.close();
  }
  process.exit(failures.length ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
