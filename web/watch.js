// Watching a race from a record board: index.html?watch=ID, from the board that serves the page or the
// one named by ?board=URL. The race's journal is the input of the game's viewer (zarvola-watch.wasm, which
// page.js loads instead of the game): the frames before the race run unseen, then the race plays to the
// screen that ends it, with the board's standings. The watcher's keys do nothing to the race; Escape (or
// "Back to the board") leaves for the board's page. Nothing of the player's own record or settings is
// touched: the viewer's files live in memory.
//
// Hooks for tests: zarvola.watch = {state: 'loading'|'playing'|'ended'|'failed', id, board, race (the
// board's answer), standings (the viewer's when the race ended: {frame, reached, player, opponents}),
// reason}.
'use strict';

(function() {
  const params = new URLSearchParams(location.search);
  const id = params.get('watch');
  if (id === null) return;
  let base = new URL(params.get('board') || '.', location.href).href;
  if (!base.endsWith('/')) base += '/';
  const api = function(path) { return new URL(path, base).href; };
  const boardPage = api('board.html');
  const watch = {state: 'loading', id: id, board: base, race: null, standings: null, reason: ''};

  const readJson = function(answer) {
    return answer.json().catch(function() { return {}; }).then(function(body) {
      if (!answer.ok) throw new Error(body.error || ('the board answered ' + answer.status));
      return body;
    });
  };
  const race = /^\d{1,18}$/.test(id)
                   ? fetch(api('api/races/' + id), {cache: 'no-store'}).then(readJson).then(function(r) {
                       if (r.state !== 'verified') throw new Error('race ' + id + ' is ' + r.state + (r.reason ? ': ' + r.reason : ''));
                       return r;
                     })
                   : Promise.reject(new Error('"' + id + '" names no race'));
  const journal = race.then(function() {
    return fetch(api('api/races/' + id + '/journal'), {cache: 'no-store'}).then(function(answer) {
      if (!answer.ok) throw new Error('its journal cannot be had (' + answer.status + ')');
      return answer.arrayBuffer();
    });
  });

  // The bar over the picture's bottom edge says whose race this is, and the way out.
  const style = document.createElement('style');
  style.textContent = '#watch-bar { position: absolute; bottom: 0; left: 50%; transform: translateX(-50%); z-index: 2;' +
      ' display: flex; align-items: center; gap: 0.8em; width: max-content; max-width: 90%; padding: 0.4em 1em;' +
      ' background: rgba(20, 28, 40, 0.92); color: #cde; border: 1px solid #f5c400; border-bottom: 0; }' +
      '#watch-bar a { color: #f5c400; white-space: nowrap; }';
  document.head.appendChild(style);
  const bar = document.createElement('div');
  bar.id = 'watch-bar';
  bar.setAttribute('role', 'status');
  const text = document.createElement('span');
  text.id = 'watch-text';
  text.textContent = 'Fetching race ' + id + ' from the board…';
  const leave = document.createElement('a');
  leave.href = boardPage;
  leave.textContent = 'Back to the board';
  bar.append(text, leave);

  function standingsText(player, opponents) {
    const best = opponents.reduce(function(m, o) { return Math.max(m, o.checkpoints); }, 0);
    return player + (player === 1 ? ' checkpoint' : ' checkpoints') + ' against the best opponent\'s ' + best;
  }

  function fail(error) {
    watch.state = 'failed';
    watch.reason = error.message;
    text.textContent = 'This race cannot be watched: ' + error.message;
    const problem = document.getElementById('problem');
    const loading = document.getElementById('loading');
    if (problem && loading) {
      loading.hidden = true;
      problem.hidden = false;
      problem.textContent = 'This race cannot be watched: ' + error.message;
    }
    if (window.zarvola) window.zarvola.status = 'failed';
  }
  race.catch(fail);
  journal.catch(fail);

  window.zarvolaWatching = {
    // Called by page.js before the viewer starts: the journal goes where the viewer reads it, with the
    // journal frame where the race begins.
    prepare: function(Module) {
      Module.addRunDependency('zarvola-watch');
      Promise.all([race, journal]).then(function(got) {
        watch.race = got[0];
        Module.FS.mkdir('/watch');
        Module.FS.writeFile('/watch/race.journal', new Uint8Array(got[1]));
        // A race verified before the board kept its first frame is shown from the journal's start.
        Module.zarvolaWatch = {startFrame: typeof got[0].raceStartFrame === 'number' ? got[0].raceStartFrame : -1};
        text.textContent = 'Watching ' + got[0].name + '\'s race from the board: ' +
                           standingsText(got[0].player, got[0].opponents) + '. Escape leaves.';
        Module.removeRunDependency('zarvola-watch');
      }, fail);
      Module.zarvolaWatchEnded = function(standings) {
        watch.standings = standings;
        watch.state = 'ended';
        // The picture stays on the last screen; the music stops with it.
        if (Module.zarvolaAudio) Module.zarvolaAudio.context.suspend();
        text.textContent = standings.reached
                               ? 'The race is over: ' + standingsText(standings.player, standings.opponents) + '.'
                               : 'The journal ended before the race did.';
      };
      const firstFrame = Module.zarvolaFirstFrame;
      Module.zarvolaFirstFrame = function() {
        watch.state = 'playing';
        if (firstFrame) firstFrame();
      };
    },
  };

  window.addEventListener('DOMContentLoaded', function() {
    if (window.zarvola) window.zarvola.watch = watch;
    document.getElementById('stage').appendChild(bar);
    const play = document.getElementById('play');
    play.textContent = 'Click to watch';
  });
  // Escape leaves, wherever the focus is; no other key does anything to the race.
  window.addEventListener('keydown', function(event) {
    if (event.code !== 'Escape') return;
    event.preventDefault();
    location.href = boardPage;
  }, true);
})();
