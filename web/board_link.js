// Sending a won race to a record board. When the page is served by a board (its answers carry the header
// X-Zarvola-Board) or names one (index.html?board=URL), a won race whose record was saved makes the page offer
// "Send this race to the board" over the picture's bottom edge. The button sends the session's journal
// (gzipped where the browser can), waits for the board's replay, and shows the race's verified place, or
// the board's reason for refusing it.
//
// Hooks for tests: zarvola.board = {url (null without a board), checked (the page has looked for one),
// offered, state: 'none'|'sending'|'queued'|'verified'|'rejected'|
// 'failed', id, place, total, reason}; #board-send is the button, #board-status the line beside it.
'use strict';

(function() {
  const params = new URLSearchParams(location.search);
  if (params.has('watch')) return;  // watching offers nothing to send
  const named = params.get('board');
  // The board's address, ending in a slash, so that the API's paths resolve under it.
  let base = new URL(named || '.', location.href).href;
  if (!base.endsWith('/')) base += '/';
  const api = function(path) { return new URL(path, base).href; };
  const link = {url: named ? base : null, checked: false, offered: false, state: 'none', id: null, place: null, total: null, reason: ''};
  const attach = function() {
    if (window.zarvola) window.zarvola.board = link;
  };
  attach();
  window.addEventListener('DOMContentLoaded', attach);

  // The bar over the picture's bottom edge (the game's own picture is never drawn on).
  const style = document.createElement('style');
  style.textContent = '#board-bar { position: absolute; bottom: 0; left: 50%; transform: translateX(-50%); z-index: 2;' +
      ' display: flex; align-items: center; gap: 0.8em; width: max-content; max-width: 90%; padding: 0.4em 1em;' +
      ' background: rgba(20, 28, 40, 0.92); color: #cde; border: 1px solid #f5c400; border-bottom: 0; }' +
      '#board-bar[hidden] { display: none; } #board-bar a { color: #f5c400; white-space: nowrap; }' +
      '#board-send { background: #f5c400; border: 0; color: #111; font-weight: bold; }' +
      '#board-send[hidden] { display: none; }';
  document.head.appendChild(style);
  const bar = document.createElement('div');
  bar.id = 'board-bar';
  bar.hidden = true;
  bar.setAttribute('role', 'status');
  const button = document.createElement('button');
  button.id = 'board-send';
  button.type = 'button';
  button.textContent = 'Send this race to the board';
  const status = document.createElement('span');
  status.id = 'board-status';
  bar.append(button, status);
  const put = function() {
    const stage = document.getElementById('stage');
    if (stage) stage.appendChild(bar);
  };
  if (document.readyState === 'loading') window.addEventListener('DOMContentLoaded', put);
  else put();

  function say(text, linkText, href) {
    status.textContent = text;
    if (linkText) {
      const a = document.createElement('a');
      a.textContent = linkText;
      a.href = href;
      a.target = '_blank';
      status.append(' ', a);
    }
  }
  function focusGame() {
    const canvas = document.getElementById('canvas');
    if (canvas) canvas.focus();
  }

  // A board marks every answer it gives (X-Zarvola-Board): a page served by one finds it in the answer for
  // the site's manifest, which every host has (and the offline cache keeps, headers and all), so the
  // question never fails; a named board is taken at its word.
  const found = named ? Promise.resolve(true) : fetch(api('manifest.webmanifest'), {cache: 'no-store'}).then(function(answer) {
    return answer.ok && answer.headers.has('X-Zarvola-Board');
  }).catch(function() { return false; });
  found.then(function(yes) {
    if (yes) link.url = base;
    link.checked = true;
  });

  window.addEventListener('zarvola-record-saved', function() {
    found.then(function(yes) {
      if (!yes || link.state === 'sending' || link.state === 'queued') return;
      link.offered = true;
      link.state = 'none';
      button.hidden = false;
      button.disabled = false;
      say('');
      bar.hidden = false;
    });
  });

  // "Play again" starts a new journal, without the won race: there is nothing left to offer.
  const again = document.getElementById('again');
  if (again) {
    again.addEventListener('click', function() {
      if (link.state === 'sending' || link.state === 'queued') return;
      link.offered = false;
      bar.hidden = true;
    });
  }

  function gzip(bytes) {
    if (typeof CompressionStream === 'undefined') return Promise.resolve(null);
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('gzip'));
    return new Response(stream).arrayBuffer().catch(function() { return null; });
  }

  function readJson(answer) {
    return answer.json().catch(function() { return {}; }).then(function(body) {
      if (!answer.ok) throw new Error(body.error || ('the board answered ' + answer.status));
      return body;
    });
  }

  // The race's place among the verified records, read page by page from the board's list.
  function placeOf(id) {
    const PAGE = 1000;
    const look = function(offset) {
      return fetch(api('api/records?offset=' + offset + '&limit=' + PAGE), {cache: 'no-store'}).then(readJson).then(function(page) {
        const mine = page.records.find(function(r) { return r.id === id; });
        if (mine) return {place: mine.place, total: page.total};
        if (offset + PAGE >= page.total || !page.records.length) return {place: null, total: page.total};
        return look(offset + PAGE);
      });
    };
    return look(0);
  }

  function waitForVerdict(id) {
    return new Promise(function(resolve, reject) {
      const until = Date.now() + 10 * 60 * 1000;
      const ask = function() {
        fetch(api('api/races/' + id), {cache: 'no-store'}).then(readJson).then(function(race) {
          if (race.state !== 'queued') return resolve(race);
          if (Date.now() > until) return reject(new Error('the board has not replayed it yet; look on its page later'));
          setTimeout(ask, 1000);
        }, reject);
      };
      ask();
    });
  }

  button.addEventListener('click', function() {
    const bytes = window.zarvola ? window.zarvola.journalBytes() : new Uint8Array(0);
    if (!bytes.length) {
      say('There is no journal of this session to send.');
      return;
    }
    button.disabled = true;
    link.state = 'sending';
    say('Sending…');
    focusGame();
    gzip(bytes).then(function(packed) {
      const headers = {'Content-Type': 'application/octet-stream'};
      if (packed) headers['Content-Encoding'] = 'gzip';
      return fetch(api('api/races'), {method: 'POST', headers: headers, body: packed || bytes});
    }).then(readJson).then(function(sent) {
      link.id = sent.id;
      link.state = 'queued';
      say('Sent. The board replays the race…');
      return waitForVerdict(sent.id);
    }).then(function(race) {
      if (race.state === 'rejected') {
        link.state = 'rejected';
        link.reason = race.reason || '';
        button.hidden = true;
        say('The board did not take this race: ' + link.reason);
        return null;
      }
      return placeOf(race.id).then(function(where) {
        link.state = 'verified';
        link.place = where.place;
        link.total = where.total;
        button.hidden = true;
        const checkpoints = race.player === 1 ? '1 checkpoint' : race.player + ' checkpoints';
        say('Verified by the board: ' + checkpoints + (where.place ? ', place ' + where.place + ' of ' + where.total : '') + '.',
            'See the board', api('board.html'));
      });
    }).catch(function(error) {
      link.state = 'failed';
      link.reason = error.message;
      button.disabled = false;
      say('Sending failed: ' + error.message);
    });
  });
})();
