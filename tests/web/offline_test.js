// The site installable and kept for offline play, in headless Chromium:
// - the manifest names the game, full screen and landscape, with the icon at 192 and 512 px (real PNGs
//   of those sizes);
// - after one visit the service worker holds the site; with the server gone and the page offline, a
//   reload loads the game and a race starts and runs;
// - a new version of the site (one file of it changed, assembled again, served at the same address)
//   runs at the next visit, and the browser then keeps that version's cache alone.
// Usage: node offline_test.js SITE_FOLDER BUILT_FOLDER WEB_FOLDER OUTPUT_FOLDER
//   BUILT_FOLDER and WEB_FOLDER are what web/assemble.py made SITE_FOLDER from.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const {launch, decodePng, changedShare} = require('./browser');
const {gameScreen} = require('./game_screen');
const {serve} = require('./serve');

const [site, built, web, out] = process.argv.slice(2).map(a => path.resolve(a));
fs.mkdirSync(out, {recursive: true});
const {shot, waitFrames, openGame} = gameScreen(out);
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

const MENU_NEW_GAME = {x0: 712, y0: 182, x1: 908, y1: 228};
const cacheName = folder => /const CACHE = '([^']+)'/.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1];

async function startRace(page, name) {
  await page.click('#play');
  await waitFrames(page, 6);
  const menu = await shot(page, `${name}-menu`);
  await page.keyboard.press('Enter');
  await waitFrames(page, 10);
  const race = await shot(page, `${name}-race`);
  await waitFrames(page, 20);
  const later = await shot(page, `${name}-race-later`);
  return {left: changedShare(menu, race, 16, MENU_NEW_GAME) > 0.3, runs: changedShare(race, later, 16) > 0.01};
}

(async () => {
  // The site is served from a copy: the update below replaces it.
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvola-offline-'));
  const first = path.join(scratch, 'v1');
  fs.cpSync(site, first, {recursive: true});
  let server = await serve(first);
  const port = server.port;
  const browser = await launch();
  const errors = [];
  try {
    const page = await openGame(browser, `${server.url}?nolock`, errors);
    const manifestUrl = await page.$eval('link[rel=manifest]', l => l.href);
    const manifest = await page.evaluate(url => fetch(url).then(r => r.json()), manifestUrl);
    check(manifest.name === 'Zarvola' && manifest.display === 'fullscreen' && manifest.orientation === 'landscape',
          `the manifest: ${manifest.name}, ${manifest.display}, ${manifest.orientation}`);
    for (const size of [192, 512]) {
      const icon = (manifest.icons || []).find(i => i.sizes === `${size}x${size}`);
      const picture = icon && decodePng(fs.readFileSync(path.join(first, icon.src)));
      check(picture && picture.width === size && picture.height === size, `the manifest's ${size} px icon is a ${size} px picture`);
    }

    // The worker takes over once the game is up; then the site is in its cache.
    const kept = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return {active: !!registration.active, names, files: (await cache.keys()).length};
    });
    check(kept.active && kept.names.length === 1 && kept.names[0] === cacheName(first) && kept.files >= 9,
          `after one visit the site is kept (${kept.names.join(', ')}: ${kept.files} files)`);

    // Offline: no server at all, and the page told so.
    server.close();
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForFunction(() => window.zarvola && ['running', 'failed'].includes(window.zarvola.status), {timeout: 120000});
    check(await page.evaluate(() => window.zarvola.status) === 'running', 'offline, a reload loads the game from the kept site');
    const offline = await startRace(page, 'offline');
    check(offline.left && offline.runs, `offline, Enter starts a race and it runs (${JSON.stringify(offline)})`);
    await page.setOfflineMode(false);
    await page.close();

    // A new version: the page's style changed (the title's colour), the site assembled again, served at
    // the same address.
    const second = path.join(scratch, 'v2');
    const changedWeb = path.join(scratch, 'web');
    fs.cpSync(web, changedWeb, {recursive: true});
    fs.appendFileSync(path.join(changedWeb, 'page.css'), '\nheader h1 { color: rgb(1, 2, 3); }\n');
    execFileSync('python3', [path.join(web, 'assemble.py'), changedWeb, built, second]);
    check(cacheName(second) !== cacheName(first), `the new version's cache has another name (${cacheName(second)})`);
    server = await serve(second, port);
    const next = await openGame(browser, `${server.url}?nolock`, errors);
    const colour = await next.$eval('header h1', h => getComputedStyle(h).color);
    check(colour === 'rgb(1, 2, 3)', `the next visit runs the new version (the title's colour ${colour})`);
    const race = await startRace(next, 'update');
    check(race.left && race.runs, 'the new version plays');
    await next.waitForFunction(name => caches.keys().then(k => { window.kept = k; return k.length === 1 && k[0] === name; }),
                               {timeout: 60000}, cacheName(second)).catch(() => {});
    const names = await next.evaluate(() => window.kept);
    check(names.length === 1 && names[0] === cacheName(second), `the browser then keeps the new version alone (${names.join(', ')})`);
    await next.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, {recursive: true, force: true});
  }
  check(errors.length === 0, `no console or WebGL errors (${errors.join(' | ')})`);
  process.exit(failures.length ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
