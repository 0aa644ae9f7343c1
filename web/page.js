// The page around the game: downloads the program and the assets with a progress bar, checks for
// WebGL, keeps the player's files in IndexedDB, scales the canvas, and shows the game's message boxes
// and notes. The game itself (zarvola.js, zarvola.wasm) reads its input straight from the page's events.
//
// Hooks for tests and tools (stable names; none of them feeds the game any input):
//   zarvola.status           'loading' (downloading) -> 'starting' -> 'running' (the first frame is
//                            drawn); or 'no-webgl', 'failed' (start-up or download failed), 'ended'
//   zarvola.timings          performance.now() ms since the page began loading: script (this file
//                            runs), fetched (the assets' bytes are in), downloaded (program and
//                            assets ready), started (the program begins its start-up), firstFrame
//   zarvola.notes            every note the page showed under the picture (sound off, save failed...)
//   zarvola.dialogs          every message box the game showed, as {caption, text, buttons}
//   zarvola.journalBytes()   this session's journal so far (Uint8Array), as "save journal" downloads it
//   zarvola.soundState()     'none' (no Web Audio), or the AudioContext's state ('suspended', 'running')
//   zarvola.persisted()      a Promise that settles once the browser's store holds the latest save
//   #play                    the "Click to play" button (a real click, or any key once the game is
//                            up, starts the sound and uncovers the game)
//   #canvas                  the game's 1024x768 canvas; #full-screen the page's full-screen button
//   index.html?nolock        the pointer is never locked; the game's pointer then moves by the mouse's
//                            movement over the canvas (the game accelerates moves above 2 px a frame),
//                            starting at the picture's centre, as on the desktop it moves by the mouse's
//   Module.zarvolaNoLock     true under ?nolock (read by the game before it locks the pointer)
'use strict';

(function() {
  const JOURNAL_PATH = '/journal/zarvola.journal';
  // "?nolock": the page never locks the pointer (headless browsers report locked movement unreliably).
  const keepPointer = /[?&]nolock\b/.test(location.search);
  const SAVE_FOLDER = '/save';
  const RECORD_NAME = 'doku/skor.ytl';

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const cover = document.getElementById('cover');
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const loadingBar = document.getElementById('loading-bar');
  const play = document.getElementById('play');
  const problem = document.getElementById('problem');
  const noteLine = document.getElementById('note');
  const dialog = document.getElementById('dialog');

  const zarvola = {
    status: 'loading',
    timings: {},
    notes: [],
    dialogs: [],
    journalBytes: function() {
      if (!Module.FS) return new Uint8Array(0);
      if (Module._zarvolaFlushFiles) Module._zarvolaFlushFiles();
      try {
        return Module.FS.readFile(JOURNAL_PATH);
      } catch (e) {
        return new Uint8Array(0);
      }
    },
    soundState: function() {
      return Module.zarvolaAudio ? Module.zarvolaAudio.context.state : 'none';
    },
    persisted: function() { return persisting; },
  };
  window.zarvola = zarvola;
  zarvola.timings.script = performance.now();

  function showProblem(text) {
    loading.hidden = true;
    play.hidden = true;
    cover.hidden = false;
    problem.hidden = false;
    problem.textContent = text;
  }

  function note(text) {
    zarvola.notes.push(text);
    noteLine.hidden = false;
    noteLine.textContent = text;
  }

  // The picture keeps the game's 4:3 shape at the largest size the stage allows; the rest is black.
  function fit() {
    const w = stage.clientWidth, h = stage.clientHeight;
    const scale = Math.max(0.1, Math.min(w / canvas.width, h / canvas.height));
    canvas.style.width = Math.floor(canvas.width * scale) + 'px';
    canvas.style.height = Math.floor(canvas.height * scale) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  function setFullScreen(on) {
    const request = on ? (document.fullscreenElement ? null : stage.requestFullscreen())
                       : (document.fullscreenElement ? document.exitFullscreen() : null);
    if (request && request.catch) request.catch(function() {});
  }
  document.getElementById('full-screen').addEventListener('click', function() {
    setFullScreen(!document.fullscreenElement);
    canvas.focus();
  });

  document.getElementById('save-journal').addEventListener('click', function(event) {
    event.preventDefault();
    const bytes = zarvola.journalBytes();
    if (!bytes.length) {
      note('No journal yet: play a little first.');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = 'zarvola.journal';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
  });

  // The browser's store is written after each save; saves that come close share one write.
  let persisting = Promise.resolve();
  let persistQueued = false;
  function persist() {
    if (persistQueued) return;
    persistQueued = true;
    persisting = persisting.then(function() {
      persistQueued = false;
      return new Promise(function(resolve) {
        Module.FS.syncfs(false, function(error) {
          if (error) note('Your record and settings could not be kept in this browser.');
          resolve();
        });
      });
    });
  }

  // The game's message box: the same caption, text and buttons. The game's frames wait while one is up
  // (the game stops them for a box shown in a frame; the page for one shown during start-up, once the
  // frames exist); boxes that come while one is up wait their turn.
  const waitingBoxes = [];
  function openBox(box) {
    if (document.pointerLockElement) document.exitPointerLock();
    document.getElementById('dialog-caption').textContent = ['\u26a0 ', '\u26d4 ', '? '][box.icon] + box.caption;
    document.getElementById('dialog-text').textContent = box.text;
    const row = document.getElementById('dialog-buttons');
    row.textContent = '';
    box.buttons.forEach(function(label) {
      const b = document.createElement('button');
      b.textContent = label;
      b.value = label;
      row.appendChild(b);
    });
    dialog.showModal();
    setTimeout(function() {
      if (dialog.open && Module.pauseMainLoop) Module.pauseMainLoop();
    }, 0);
  }
  function showDialog(caption, text, icon, yesNo) {
    const box = {caption: caption, text: text, icon: icon, buttons: yesNo ? ['Yes', 'No'] : ['OK']};
    zarvola.dialogs.push({caption: caption, text: text, buttons: box.buttons});
    if (dialog.open) {
      waitingBoxes.push(box);
    } else {
      openBox(box);
    }
  }
  dialog.addEventListener('close', function() {
    if (waitingBoxes.length) {
      openBox(waitingBoxes.shift());
      return;
    }
    const looping = zarvola.status === 'running' || zarvola.status === 'starting';
    if (looping && Module._zarvolaDialogClosed) Module._zarvolaDialogClosed();
    canvas.focus();
  });

  // The record lives in the kept folder; the game's asset folder names it through a link.
  function linkRecord() {
    const FS = Module.FS;
    const kept = SAVE_FOLDER + '/skor.ytl';
    try {
      FS.unlink(RECORD_NAME);
    } catch (e) {
      // not packed: the usual case
    }
    FS.symlink(kept, '/' + RECORD_NAME);
  }

  // Downloads a file with its progress reported; resolves to its bytes. (XMLHttpRequest gathers the
  // bytes itself and reports now and then, cheaper than a script handling every chunk of a fetch.)
  function download(url, progress) {
    return new Promise(function(resolve, reject) {
      const xhr = new XMLHttpRequest();
      xhr.open('GET', url);
      xhr.responseType = 'arraybuffer';
      xhr.onprogress = function(event) { progress(event.loaded, event.lengthComputable ? event.total : 0); };
      xhr.onload = function() {
        if (xhr.status !== 200 && xhr.status !== 0) {
          reject(new Error(url + ': ' + xhr.status));
          return;
        }
        const size = xhr.response ? xhr.response.byteLength : 0;
        progress(size, size);
        resolve(xhr.response);
      };
      xhr.onerror = function() { reject(new Error(url + ': no answer')); };
      xhr.send();
    });
  }

  function addScript(src) {
    return new Promise(function(resolve, reject) {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = function() { reject(new Error(src)); };
      document.body.appendChild(s);
    });
  }

  function hasWebGl() {
    try {
      const c = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && (c.getContext('webgl') || c.getContext('experimental-webgl')));
    } catch (e) {
      return false;
    }
  }

  if (!hasWebGl()) {
    zarvola.status = 'no-webgl';
    showProblem('Zarvola draws with WebGL, and this browser has none (or it is switched off). ' +
                'Try another browser, or turn on hardware acceleration in this one.');
    return;
  }

  const Module = window.Module = {
    canvas: canvas,
    zarvolaNoLock: keepPointer,
    preRun: [function() {
      const FS = Module.FS;
      FS.mkdir(SAVE_FOLDER);
      FS.mount(Module.IDBFS, {}, SAVE_FOLDER);
      FS.mkdir('/journal');
      // The desktop records when ZARVOLA_JOURNAL names a file; the page always does.
      Module.ENV.ZARVOLA_JOURNAL = JOURNAL_PATH;
      Module.addRunDependency('zarvola-save');
      FS.syncfs(true, function(error) {
        if (error) note('The browser keeps no files for this page: your record will not last a reload.');
        Module.removeRunDependency('zarvola-save');
      });
    }],
    onRuntimeInitialized: function() {
      zarvola.timings.started = performance.now();
      zarvola.status = 'starting';
      linkRecord();
    },
    onAbort: function() {
      zarvola.status = 'failed';
      showProblem('The game stopped with an error. Reloading the page starts it again.');
    },
    zarvolaFirstFrame: function() {
      zarvola.timings.firstFrame = performance.now();
      zarvola.status = 'running';
      loading.hidden = true;
      play.hidden = false;
    },
    zarvolaFailed: function() {
      zarvola.status = 'failed';
      showProblem('The game could not start.');
    },
    zarvolaQuit: function() {
      zarvola.status = 'ended';
      showProblem('The game has ended. Reload the page to play again.');
    },
    zarvolaFullScreen: setFullScreen,
    zarvolaDialog: showDialog,
    zarvolaPersist: persist,
    zarvolaSoundNote: function(text) {
      // Said once: the game plays on in silence.
      if (zarvola.soundNoted) return;
      zarvola.soundNoted = true;
      note(text);
    },
  };

  // The player's first click on the button, or first key once the game is up, lets the sound start
  // (browsers allow it only inside such an input) and uncovers the game.
  function startPlaying() {
    if (play.hidden || cover.hidden) return;
    cover.hidden = true;
    canvas.focus();
    // The game's own pointer moves by the mouse's movement, as on the desktop: the page hands it the
    // mouse now (Escape gives it back; a click on the picture takes it again).
    if (canvas.requestPointerLock && !keepPointer) {
      const locking = canvas.requestPointerLock();
      if (locking && locking.catch) locking.catch(function() {});
    }
    if (Module.zarvolaResumeSound) Module.zarvolaResumeSound();
  }
  play.addEventListener('click', startPlaying);
  window.addEventListener('keydown', startPlaying, true);

  // The program and the assets come down together, under one bar.
  const sizes = {wasm: [0, 0], data: [0, 0]};
  function progress(which) {
    return function(got, size) {
      sizes[which] = [got, size];
      const got2 = sizes.wasm[0] + sizes.data[0], size2 = sizes.wasm[1] + sizes.data[1];
      loadingBar.style.width = (size2 ? Math.min(100, 100 * got2 / size2) : 0) + '%';
      loadingText.textContent = 'Loading… ' + (got2 / 1048576).toFixed(1) + ' MB' +
                                (size2 ? ' of ' + (size2 / 1048576).toFixed(1) + ' MB' : '');
    };
  }
  // The assets are stored gzipped (a quarter of their size) and inflated here; a server that already
  // sent them inflated (Content-Encoding: gzip on .gz files) is met too.
  function inflate(bytes) {
    const b = new Uint8Array(bytes);
    if (b.length < 2 || b[0] !== 0x1f || b[1] !== 0x8b) return Promise.resolve(bytes);
    if (typeof DecompressionStream === 'undefined') {
      return Promise.reject(new Error('this browser cannot unpack the assets (no DecompressionStream)'));
    }
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }

  // The program is compiled while the assets still come down.
  Promise.all([download('zarvola.wasm', progress('wasm')).then(function(bytes) { return WebAssembly.compile(bytes); }),
               download('zarvola.data.gz', progress('data')).then(function(bytes) {
                 zarvola.timings.fetched = performance.now();
                 return inflate(bytes);
               })])
      .then(function(files) {
        zarvola.timings.downloaded = performance.now();
        loadingText.textContent = 'Starting…';
        const program = files[0];
        Module.instantiateWasm = function(imports, receive) {
          WebAssembly.instantiate(program, imports).then(function(instance) { receive(instance, program); },
                                                          function(error) {
                                                            zarvola.status = 'failed';
                                                            showProblem('The game could not start (' + error + ').');
                                                          });
          return {};
        };
        const data = URL.createObjectURL(new Blob([files[1]]));
        Module.locateFile = function(name, prefix) { return name === 'zarvola.data' ? data : prefix + name; };
        return addScript('zarvola-data.js').then(function() { return addScript('zarvola.js'); });
      })
      .catch(function(error) {
        zarvola.status = 'failed';
        showProblem('The game could not be downloaded (' + error.message + '). Reloading the page tries again.');
      });
})();
