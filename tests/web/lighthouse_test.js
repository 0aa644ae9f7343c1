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
      const costs = ['total-blocking-time', 'largest-contentful-paint', 'speed-index', 'first-contentful-paint']
        .map(id => `${id} ${audits[id].displayValue}`).join(', ');
      console.log(`${preset}: performance ${score('performance')} (${costs})`);
      for (const id of ['accessibility', 'best-practices', 'seo'])
        check(score(id) >= 90, `${preset}: ${id} ${score(id)}`);
    }
  } finally {
    server.close();
  }
  process.exit(failures.length ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
