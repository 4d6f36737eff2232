// Runs inside the game's module, before main. The player's files live under /data in memory and
// are kept in the browser's IndexedDB: read back before the game starts, written back shortly
// after every change and at once when the page is hidden or left.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('zintora-saved-files');
  FS.syncfs(true, function (err) {
    if (err) console.warn('zintora: the saved game could not be read from the browser storage: ' + err);
    removeRunDependency('zintora-saved-files');
  });
  ENV.ICU_DATA = '/icu';
  if (Module.zintoraScript) FS.writeFile('/tmp/page.script', Module.zintoraScript);
  watchWrites();
});

var zintoraDirty = false, zintoraSyncing = false, zintoraAgain = false;
function zintoraSyncNow() {
  if (zintoraSyncing) { zintoraAgain = true; return; }
  if (!zintoraDirty) return;
  zintoraDirty = false;
  zintoraSyncing = true;
  FS.syncfs(false, function (err) {
    zintoraSyncing = false;
    if (err) {
      zintoraDirty = true;
      console.warn('zintora: the game could not be saved in the browser storage: ' + err);
    }
    if (Module.onZintoraSaved) Module.onZintoraSaved(!err);
    if (zintoraAgain) { zintoraAgain = false; zintoraSyncNow(); }
  });
}
Module.zintoraSync = function () { zintoraDirty = true; zintoraSyncNow(); };
// Whether a change is still on its way to the browser storage (the tests wait for it).
Module.zintoraSavePending = function () { return zintoraDirty || zintoraSyncing; };

// A change under /data marks the files for the next write-back; nothing is scanned otherwise,
// so a static screen costs nothing.
function watchWrites() {
  var under = function (path) { return typeof path === 'string' && path.indexOf('/data/') === 0; };
  var close = FS.close;
  FS.close = function (stream) {
    if (stream && under(stream.path) && (stream.flags & 3)) zintoraDirty = true;
    return close.apply(this, arguments);
  };
  ['rename', 'unlink', 'rmdir', 'mkdir'].forEach(function (name) {
    var original = FS[name];
    FS[name] = function (path) {
      if (under(path)) zintoraDirty = true;
      return original.apply(this, arguments);
    };
  });
  setInterval(zintoraSyncNow, 1000);
}

// The game slows its frames on a still screen; anything the player does brings them back at once.
Module.zintoraWake = function () { if (Module._zintora_web_wake) Module._zintora_web_wake(); };
['pointerdown', 'pointermove', 'pointerup', 'touchstart', 'touchmove', 'touchend', 'keydown', 'keyup',
 'wheel', 'resize', 'focus'].forEach(function (event) {
  window.addEventListener(event, Module.zintoraWake, {capture: true, passive: true});
});

function zintoraHidden(hidden) {
  if (Module._zintora_web_visibility) Module._zintora_web_visibility(hidden ? 1 : 0);
  Module.zintoraWake();
  zintoraSyncNow();
}
document.addEventListener('visibilitychange', function () { zintoraHidden(document.hidden); });
window.addEventListener('pagehide', function () { zintoraHidden(true); });

// SDL's audio asks for this helper of newer emscripten releases: browsers start a page's sound
// only after a tap or a key, so the audio context resumes on the first one.
function autoResumeAudioContext(ctx, elements) {
  if (!elements) elements = [document, document.getElementById('canvas')];
  ['keydown', 'mousedown', 'touchstart'].forEach(function (event) {
    elements.forEach(function (element) {
      if (element) {
        element.addEventListener(event, function () {
          if (ctx.state === 'suspended') ctx.resume();
        }, {once: true});
      }
    });
  });
}

// SDL's audio callback goes through this helper of newer emscripten releases too.
function dynCall(signature, pointer, args) {
  return wasmTable.get(pointer).apply(null, args || []);
}
