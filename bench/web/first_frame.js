// The site's first frame on a real network: headless Chromium with its network throttled (10 Mbit/s
// down and up, 40 ms latency) and an empty cache for each load, the site served as tests/web/serve.js
// serves it. Prints, for each load and their medians, when the page's script ran, when its Worker had
// made the grass and road pictures, when the assets' bytes were in, when program and assets were
// ready, when the program began its start-up and when its first frame was drawn (the page's
// zarvola.timings), in ms since the page began loading. Asserts nothing.
// Usage: node first_frame.js SITE [--loads N]
'use strict';
const path = require('path');
const {launch} = require('../../tests/web/browser');
const {serve} = require('../../tests/web/serve');

const args = process.argv.slice(2);
const site = args[0];
const loads = Number(args[args.indexOf('--loads') + 1] || 0) || 5;
if (!site) {
  console.error('usage: node first_frame.js SITE [--loads N]');
  process.exit(2);
}
const STEPS = ['script', 'generated', 'fetched', 'downloaded', 'started', 'firstFrame'];
const median = v => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

(async () => {
  const server = await serve(path.resolve(site));
  const browser = await launch();
  const rows = [];
  try {
    for (let i = 0; i < loads; ++i) {
      const context = await browser.createBrowserContext();  // nothing cached, no service worker
      const page = await context.newPage();
      const client = await page.target().createCDPSession();
      await client.send('Network.enable');
      await client.send('Network.setCacheDisabled', {cacheDisabled: true});
      await client.send('Network.emulateNetworkConditions', {offline: false, latency: 40,
        downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8});
      let bytes = 0;
      client.on('Network.loadingFinished', e => { bytes += e.encodedDataLength; });
      await page.goto(server.url + '?nolock');
      await page.waitForFunction(() => window.zarvola && ['running', 'failed'].includes(window.zarvola.status), {timeout: 300000});
      const t = await page.evaluate(() => window.zarvola.timings);
      rows.push({...t, bytes});
      console.log(`load ${i + 1}: ` + STEPS.map(s => `${s} ${(t[s] || NaN).toFixed(0)}`).join(', ') + `, ${(bytes / 1e6).toFixed(2)} MB over the wire`);
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log('median: ' + STEPS.map(s => `${s} ${median(rows.map(r => r[s] || NaN)).toFixed(0)}`).join(', ') +
              `, ${(median(rows.map(r => r.bytes)) / 1e6).toFixed(2)} MB over the wire`);
})().catch(e => { console.error(e); process.exit(1); });
