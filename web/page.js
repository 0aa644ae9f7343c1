// The page around the game: downloads the program and the assets with a progress bar, checks for
// WebGL, keeps the player's files in IndexedDB, scales the canvas, and shows the game's message boxes
// and notes. The game itself (zarvola.js, zarvola.wasm) reads its input straight from the canvas's
// events, so keys are the game's only while the canvas has the focus.
//
// Hooks for tests and tools (stable names; none of them feeds the game any input):
//   zarvola.status           'loading' (downloading) -> 'starting' -> 'running' (the first frame is
//                            drawn); or 'no-webgl', 'failed' (start-up or download failed), 'ended'
//   zarvola.timings          performance.now() ms since the page began loading: script (this file
//                            runs), generated (the Worker made the grass and road), fetched (the
//                            assets' bytes are in), downloaded (program and assets ready), started
//                            (the program begins its start-up), firstFrame
//   zarvola.runs             how many times the program has been started on this page ("Play again")
//   zarvola.notes            every note the page showed over the picture (sound off, save failed...)
//   zarvola.dialogs          every message box the game showed, as {caption, text, buttons}
//   zarvola.journalBytes()   this session's journal so far (Uint8Array), as "save journal" downloads it
//   zarvola.soundState()     'none' (no Web Audio), or the AudioContext's state ('suspended', 'running')
//   zarvola.persisted()      a Promise that settles once the browser's store holds the latest save
//   #play                    the "Click to play" button (a real click, or any key on the canvas once
//                            the game is up, starts the sound and uncovers the game)
//   #again                   "Play again", shown once the game has ended
//   #canvas                  the game's 1024x768 canvas; #full-screen the page's full-screen button
//   index.html?nolock        the pointer is never locked; the game's pointer then moves by the mouse's
//                            movement over the canvas (the game accelerates moves above 2 px a frame),
//                            starting at the picture's centre, as on the desktop it moves by the mouse's
//   Module.zarvolaNoLock     true under ?nolock (read by the game before it locks the pointer)
//   index.html?watch=ID      a record board's race is watched instead (web/watch.js sets
//                            window.zarvolaWatching before this file runs): the viewer program is loaded,
//                            the race's journal is its input, and the player's own files are not touched
'use strict';

(function() {
  const JOURNAL_PATH = '/journal/zarvola.journal';
  // "?nolock": the page never locks the pointer (headless browsers report locked movement unreliably).
  const keepPointer = /[?&]nolock\b/.test(location.search);
  const watching = window.zarvolaWatching || null;
  const SAVE_FOLDER = '/save';
  const RECORD_NAME = 'doku/skor.ytl';
  // The site's files under their published names, with the sizes of the two big downloads (written by
  // the site's assembly; a folder served straight from the build has the plain names).
  const siteFiles = (function() {
    const plain = {program: 'zarvola.js', wasm: 'zarvola.wasm', dataScript: 'zarvola-data.js',
                   data: 'zarvola.data.gz', ground: 'zarvola-ground.js', music: '', wasmSize: 0, dataSize: 0,
                   watchProgram: 'zarvola-watch.js', watchWasm: 'zarvola-watch.wasm', watchWasmSize: 0};
    const tag = document.getElementById('site-files');
    let files = plain;
    try {
      if (tag) files = Object.assign(plain, JSON.parse(tag.textContent));
    } catch (e) {
      // the plain names
    }
    if (watching) Object.assign(files, {program: files.watchProgram, wasm: files.watchWasm, wasmSize: files.watchWasmSize});
    return files;
  })();

  const stage = document.getElementById('stage');
  let canvas = document.getElementById('canvas');
  const cover = document.getElementById('cover');
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const loadingBar = document.getElementById('loading-bar');
  const play = document.getElementById('play');
  const again = document.getElementById('again');
  const problem = document.getElementById('problem');
  const noteBox = document.getElementById('note');
  const noteText = document.getElementById('note-text');
  const dialog = document.getElementById('dialog');
  const fullScreenButton = document.getElementById('full-screen');

  const zarvola = {
    status: 'loading',
    timings: {},
    runs: 0,
    notes: [],
    dialogs: [],
    journalBytes: function() {
      const Module = window.Module;
      if (!Module || !Module.FS) return new Uint8Array(0);
      if (Module._zarvolaFlushFiles) Module._zarvolaFlushFiles();
      try {
        return Module.FS.readFile(JOURNAL_PATH);
      } catch (e) {
        return new Uint8Array(0);
      }
    },
    soundState: function() {
      const Module = window.Module;
      return Module && Module.zarvolaAudio ? Module.zarvolaAudio.context.state : 'none';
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

  // Notes sit over the picture's top edge, where the player looks, until closed.
  function note(text) {
    zarvola.notes.push(text);
    noteText.textContent = text;
    noteBox.hidden = false;
  }
  document.getElementById('note-close').addEventListener('click', function() {
    noteBox.hidden = true;
    canvas.focus();
  });

  // The picture keeps the game's 4:3 shape at the largest size the stage allows; the rest is black.
  // Where the bars beside it are too narrow for the touch controls in rows, they close up into two
  // columns (page.css), so that they stay off the picture (the speedometer is at its bottom right).
  function fit() {
    const w = stage.clientWidth, h = stage.clientHeight;
    const scale = Math.max(0.1, Math.min(w / canvas.width, h / canvas.height));
    const width = Math.floor(canvas.width * scale);
    canvas.style.width = width + 'px';
    canvas.style.height = Math.floor(canvas.height * scale) + 'px';
    stage.classList.toggle('narrow', (w - width) / 2 < 230);
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  // Full screen is asked for inside the player's own input (browsers grant it only then): the button's
  // click, or the keydown of F11 or Alt+Enter on the canvas. The game hears those keys too and toggles
  // in its next frame; until then it is told the state from before the key, so that its toggle asks
  // for what the page already asked for, and is not undone.
  let fullScreenBefore = null;
  let fullScreenBeforeUntil = 0;
  function setFullScreen(on) {
    const request = on ? (document.fullscreenElement ? null : stage.requestFullscreen())
                       : (document.fullscreenElement ? document.exitFullscreen() : null);
    if (request && request.catch) {
      request.catch(function() {
        note('The browser did not allow full screen here. Its own full-screen key (F11) works too.');
      });
    }
  }
  function gameIsFullScreen() {
    if (fullScreenBefore !== null && performance.now() < fullScreenBeforeUntil) return fullScreenBefore;
    fullScreenBefore = null;
    return !!document.fullscreenElement;
  }
  function gameSetFullScreen(on) {
    if (fullScreenBefore !== null && performance.now() < fullScreenBeforeUntil && on === !fullScreenBefore) {
      fullScreenBefore = null;  // asked for already, by the key
      return;
    }
    fullScreenBefore = null;
    setFullScreen(on);
  }
  function toggleFromKey() {
    const was = !!document.fullscreenElement;
    fullScreenBefore = was;
    fullScreenBeforeUntil = performance.now() + 1000;
    setFullScreen(!was);
  }
  fullScreenButton.addEventListener('click', function() {
    setFullScreen(!document.fullscreenElement);
    canvas.focus();
  });

  // Keys that scroll a page (arrows, Space, Page Up and Down, Home, End) do not scroll this one while
  // the canvas has them, the game loaded or not; nor does the wheel over the picture.
  const SCROLL_KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'PageUp', 'PageDown',
                       'Home', 'End'];
  function onCanvas(event) { return event.target === canvas; }
  window.addEventListener('keydown', function(event) {
    if (!onCanvas(event)) return;
    if (SCROLL_KEYS.includes(event.code)) event.preventDefault();
    const fullScreenKey = event.code === 'F11' || (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter'));
    if (fullScreenKey && !event.repeat) {
      event.preventDefault();
      if (zarvola.status === 'running') {
        toggleFromKey();
      } else {
        setFullScreen(!document.fullscreenElement);
      }
    }
  }, true);
  stage.addEventListener('wheel', function(event) { event.preventDefault(); }, {passive: false});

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
    const FS = window.Module.FS;
    persisting = persisting.then(function() {
      persistQueued = false;
      return new Promise(function(resolve) {
        FS.syncfs(false, function(error) {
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
      if (dialog.open && window.Module.pauseMainLoop) window.Module.pauseMainLoop();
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
    if (looping && window.Module._zarvolaDialogClosed) window.Module._zarvolaDialogClosed();
    canvas.focus();
  });

  // The record lives in the kept folder; the game's asset folder names it through a link.
  function linkRecord(FS) {
    const kept = SAVE_FOLDER + '/skor.ytl';
    try {
      FS.unlink(RECORD_NAME);
    } catch (e) {
      // not packed: the usual case
    }
    FS.symlink(kept, '/' + RECORD_NAME);
  }

  // Downloads a file with its progress reported: a Response whose body counts the bytes as they come
  // (the program is compiled from it as it streams in).
  function download(url, progress, type) {
    return fetch(url).then(function(response) {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      if (!response.body || typeof ReadableStream === 'undefined') return response;
      const reader = response.body.getReader();
      let count = 0;
      const counted = new ReadableStream({
        pull: function(controller) {
          return reader.read().then(function(part) {
            if (part.done) {
              controller.close();
              return;
            }
            count += part.value.byteLength;
            progress(count);
            controller.enqueue(part.value);
          });
        },
      });
      return new Response(counted, {headers: {'Content-Type': type || 'application/octet-stream'}});
    });
  }
  function compileProgram(response) {
    if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(response);
    return response.arrayBuffer().then(function(bytes) { return WebAssembly.compile(bytes); });
  }

  // The program's script and the assets' loader, as one function's body: each run gets its own scope
  // (a script run twice on a page would keep the first run's variables).
  let programText = null;
  function programSource() {
    const text = function(url) {
      return fetch(url).then(function(response) {
        if (!response.ok) throw new Error(url + ': ' + response.status);
        return response.text();
      });
    };
    if (!programText) {
      programText = Promise.all([text(siteFiles.dataScript), text(siteFiles.program)]).then(function(parts) {
        return parts[0] + '\n;\n' + parts[1] + '\n//# sourceURL=' + siteFiles.program;
      });
    }
    return programText;
  }

  // The check makes the game's own context, on its canvas, with the attributes the game asks for: the
  // game then gets this one back instead of a second (making a context is a long task on the page's
  // thread, with a software GL most of a second).
  function hasWebGl() {
    try {
      return !!(window.WebGLRenderingContext &&
                canvas.getContext('webgl', {alpha: false, depth: true, stencil: true, antialias: false,
                                            premultipliedAlpha: false, preserveDrawingBuffer: true}));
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

  // The grass and road pictures are made here, by the generator's own code in a Worker, while the
  // program and the other assets come down: made, they are smaller than their download. Resolves to
  // [{path, bytes}], written into the asset folder before each run of the program. (A site whose data
  // file holds them names no Worker.)
  const groundFiles = !siteFiles.ground ? Promise.resolve([]) : new Promise(function(resolve, reject) {
    const made = [];
    const worker = new Worker(siteFiles.ground);
    worker.onmessage = function(event) {
      if (!event.data.done) {
        made.push(event.data);
        return;
      }
      zarvola.timings.generated = performance.now();
      worker.terminate();
      resolve(made);
    };
    worker.onerror = function(event) {
      event.preventDefault();
      reject(new Error('the grass and road pictures could not be made: ' + (event.message || 'no reason given')));
    };
  });

  // ---- Touch. Each control holds its input while any finger is on it; a finger that slides off lets
  // go (the browser would otherwise keep a touch on the element it began on). Taps on a control never
  // take the focus from the canvas.
  const touchControls = document.querySelectorAll('#touch button[data-control]');
  touchControls.forEach(function(button) {
    const control = Number(button.dataset.control);
    const fingers = new Set();
    const tell = function() {
      button.classList.toggle('down', fingers.size > 0);
      if (window.Module && window.Module._zarvolaTouchControl) window.Module._zarvolaTouchControl(control, fingers.size > 0 ? 1 : 0);
    };
    button.addEventListener('pointerdown', function(event) {
      event.preventDefault();
      if (button.hasPointerCapture(event.pointerId)) button.releasePointerCapture(event.pointerId);
      fingers.add(event.pointerId);
      tell();
    });
    const lift = function(event) {
      if (!fingers.delete(event.pointerId)) return;
      tell();
    };
    ['pointerup', 'pointercancel', 'pointerleave'].forEach(function(type) { button.addEventListener(type, lift); });
    button.addEventListener('contextmenu', function(event) { event.preventDefault(); });
  });
  document.getElementById('touch-full-screen').addEventListener('pointerdown', function(event) {
    event.preventDefault();
    setFullScreen(!document.fullscreenElement);
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function() {});
  });
  // A finger on the picture: the game's pointer goes there and clicks (the menus, the pause and the
  // name entry are worked by tapping). No mouse events follow it, so the pointer stays unlocked.
  stage.addEventListener('pointerdown', function(event) {
    if (event.target !== canvas || event.pointerType === 'mouse') return;
    event.preventDefault();
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - r.left) * canvas.width / r.width);
    const y = Math.floor((event.clientY - r.top) * canvas.height / r.height);
    if (typing !== document.activeElement) canvas.focus();
    if (window.Module && window.Module._zarvolaTap) window.Module._zarvolaTap(x, y);
  });
  // The name entry's text from the device's own keyboard: a field kept empty, each input passed on.
  const typing = document.getElementById('typing');
  function sendTyped(text) {
    const Module = window.Module;
    if (Module && Module.ccall && zarvola.status === 'running') Module.ccall('zarvolaTyped', null, ['string'], [text]);
  }
  typing.addEventListener('input', function(event) {
    if (event.inputType === 'deleteContentBackward') sendTyped('\b');
    else if (typing.value) sendTyped(typing.value);
    typing.value = '';
  });
  typing.addEventListener('keydown', function(event) {
    // A field that is empty sends no input for Backspace; Enter closes the device's keyboard.
    if (event.key === 'Backspace') {
      event.preventDefault();
      typing.value = '';
      sendTyped('\b');
    } else if (event.key === 'Enter') {
      typing.blur();
      canvas.focus();
    }
  });
  const coarse = window.matchMedia('(pointer: coarse)');
  if (coarse.matches) play.textContent = 'Tap to play';
  // What the game is doing, from its frames: touch controls in a race, the device's keyboard for the
  // name entry, a question before leaving a race.
  const RACE_STATES = [2, 3, 4];  // a new race, paused, racing
  let gameState = 1;
  function onGameState(state, nameEntry) {
    gameState = state;
    stage.classList.toggle('racing', state === 2 || state === 4);
    if (nameEntry && coarse.matches) {
      typing.focus();
    } else if (!nameEntry && document.activeElement === typing) {
      canvas.focus();
    }
  }

  // The player's first click on the button, or first key on the canvas once the game is up, lets the
  // sound start (browsers allow it only inside such an input) and uncovers the game.
  let waitingForPlayer = false;
  function startPlaying() {
    if (play.hidden || cover.hidden) return;
    cover.hidden = true;
    if (waitingForPlayer && window.Module.resumeMainLoop) window.Module.resumeMainLoop();
    waitingForPlayer = false;
    canvas.focus();
    // The game's own pointer moves by the mouse's movement, as on the desktop: the page hands it the
    // mouse now (Escape gives it back; a click on the picture takes it again).
    if (canvas.requestPointerLock && !keepPointer && !coarse.matches && !watching) {
      const locking = canvas.requestPointerLock();
      if (locking && locking.catch) locking.catch(function() {});
    }
    if (window.Module.zarvolaResumeSound) window.Module.zarvolaResumeSound();
  }
  play.addEventListener('click', startPlaying);
  window.addEventListener('keydown', function(event) {
    if (onCanvas(event)) startPlaying();
  }, true);

  // A reload or a closed tab loses a race under way: the browser asks first.
  window.addEventListener('beforeunload', function(event) {
    if (zarvola.status !== 'running' || !RACE_STATES.includes(gameState)) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // The program and the assets come down together, under one bar that knows the whole size at once.
  const got = {wasm: 0, data: 0};
  const wholeSize = siteFiles.wasmSize + siteFiles.dataSize;
  function showProgress() {
    const sum = got.wasm + got.data;
    const size = Math.max(wholeSize, sum);
    loadingBar.style.width = (size ? Math.min(100, 100 * sum / size) : 0) + '%';
    loadingText.textContent = 'Loading… ' + (sum / 1048576).toFixed(1) + ' MB' +
                              (size ? ' of ' + (size / 1048576).toFixed(1) + ' MB' : '');
  }
  function progress(which) {
    return function(bytes) {
      got[which] = bytes;
      showProgress();
    };
  }
  showProgress();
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

  let musicFile = null;

  // One run of the program on a fresh canvas and a fresh Module: the first at load, another for each
  // "Play again". The compiled program and the unpacked assets are kept for the next.
  function startProgram(program, dataUrl, made) {
    zarvola.runs += 1;
    zarvola.status = 'starting';
    const Module = window.Module = {
      canvas: canvas,
      // The music, when it comes apart from the other assets (the program reads it when it arrives).
      zarvolaMusicFile: musicFile,
      // A touch screen has no mouse to hand over.
      zarvolaNoLock: keepPointer || coarse.matches || !!watching,
      preRun: [function() {
        const FS = Module.FS;
        made.forEach(function(file) {
          FS.mkdirTree('/' + file.path.slice(0, file.path.lastIndexOf('/')));
          FS.writeFile('/' + file.path, file.bytes);
        });
        FS.mkdir(SAVE_FOLDER);
        // A watched race writes its record and settings in memory only, never over the player's.
        if (watching) return watching.prepare(Module);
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
      instantiateWasm: function(imports, receive) {
        WebAssembly.instantiate(program, imports).then(function(instance) { receive(instance, program); },
                                                        function(error) {
                                                          zarvola.status = 'failed';
                                                          showProblem('The game could not start (' + error + ').');
                                                        });
        return {};
      },
      locateFile: function(name, prefix) { return name === 'zarvola.data' ? dataUrl : prefix + name; },
      onRuntimeInitialized: function() {
        zarvola.timings.started = performance.now();
        linkRecord(Module.FS);
      },
      onAbort: function() {
        zarvola.status = 'failed';
        showProblem('The game stopped with an error. Reloading the page starts it again.');
      },
      zarvolaFirstFrame: function() {
        if (!zarvola.timings.firstFrame) zarvola.timings.firstFrame = performance.now();
        zarvola.status = 'running';
        loading.hidden = true;
        if (zarvola.runs > 1) {
          // "Play again" was the player's click: the game is uncovered at once.
          cover.hidden = true;
          canvas.focus();
          if (Module.zarvolaResumeSound) Module.zarvolaResumeSound();
        } else {
          // Behind the cover the game waits, its first frame shown: frames no one sees would only keep
          // the page busy (and slow everything else on it) until the player comes.
          play.hidden = false;
          if (Module.pauseMainLoop) Module.pauseMainLoop();
          waitingForPlayer = true;
        }
      },
      zarvolaFailed: function() {
        zarvola.status = 'failed';
        showProblem('The game could not start.');
      },
      zarvolaQuit: function() {
        zarvola.status = 'ended';
        onGameState(0, false);
        if (Module.zarvolaAudio) {
          Module.zarvolaAudio.node.disconnect();
          Module.zarvolaAudio.context.close();
        }
        if (document.pointerLockElement) document.exitPointerLock();
        showProblem('The game has ended.');
        again.hidden = false;
        again.focus();
      },
      zarvolaState: onGameState,
      zarvolaIsFullScreen: gameIsFullScreen,
      zarvolaFullScreen: gameSetFullScreen,
      zarvolaDialog: showDialog,
      zarvolaPersist: persist,
      zarvolaSoundNote: function(text) {
        // Said once: the game plays on in silence.
        if (zarvola.soundNoted) return;
        zarvola.soundNoted = true;
        note(text);
      },
    };
    return programSource().then(function(text) { new Function('Module', text)(Module); });
  }

  // "Play again": the game starts anew on this page, over what the browser's store kept (the record as
  // it was), once the last save is in the store.
  let startAgain = null;
  again.addEventListener('click', function() {
    if (!startAgain || zarvola.status !== 'ended') return;
    again.hidden = true;
    problem.hidden = true;
    loading.hidden = false;
    loadingText.textContent = 'Starting…';
    // A fresh canvas: the ended run's WebGL context and its listeners go with the old one.
    const fresh = canvas.cloneNode(false);
    fresh.style.width = canvas.style.width;
    fresh.style.height = canvas.style.height;
    canvas.replaceWith(fresh);
    canvas = fresh;
    canvas.focus();
    persisting.then(startAgain);
  });

  // The program is compiled while the assets still come down.
  Promise.all([download(siteFiles.wasm, progress('wasm'), 'application/wasm').then(compileProgram),
               download(siteFiles.data, progress('data')).then(function(response) { return response.arrayBuffer(); })
                   .then(function(bytes) {
                     zarvola.timings.fetched = performance.now();
                     return inflate(bytes);
                   }),
               programSource(), groundFiles])
      .then(function(files) {
        zarvola.timings.downloaded = performance.now();
        loadingText.textContent = 'Starting…';
        const program = files[0];
        const dataUrl = URL.createObjectURL(new Blob([files[1]]));
        // Nothing plays before the player's first click: the music comes down only now, beside the
        // program's start-up, not before the first frame.
        if (siteFiles.music) {
          musicFile = download(siteFiles.music, function() {}).then(function(response) { return response.arrayBuffer(); });
          musicFile.catch(function() {});
        }
        startAgain = function() { return startProgram(program, dataUrl, files[3]); };
        return startAgain();
      })
      .catch(function(error) {
        zarvola.status = 'failed';
        showProblem('The game could not be downloaded (' + error.message + '). Reloading the page tries again.');
      });

  // Once the game is up, the browser keeps the site for playing offline (sw.js, written with the site).
  if ('serviceWorker' in navigator && location.protocol !== 'file:' && siteFiles.offline) {
    const register = function() {
      navigator.serviceWorker.register('sw.js').catch(function() {});
    };
    const waitForFrame = setInterval(function() {
      if (zarvola.status === 'loading' || zarvola.status === 'starting') return;
      clearInterval(waitForFrame);
      register();
    }, 500);
  }
})();
