// Runs inside the module, before the runtime starts: the app's arguments from the page's
// address, the settings folder kept in the browser's IndexedDB, the sound unlocked by the
// first touch or key, and the settings saved after each write.

// Only these may come from the address (?scene=lighter&lang=ru&test-mode): none of them names
// a file, and the app checks their values as it does on the command line.
Module['arguments'] = (function () {
  var valued = ['scene', 'skin', 'lang', 'seed', 'ads'];
  var flags = ['test-mode', 'no-links'];
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (valued.indexOf(key) >= 0) args.push('--' + key, value);
    else if (flags.indexOf(key) >= 0) args.push('--' + key);
    else console.warn('lighter: the address option "' + key + '" is not one the page takes; ignored');
  });
  return args;
})();

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The settings store lives in /data: read back from IndexedDB before main opens it.
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('lighter-settings');
  FS.syncfs(true, function (err) {
    if (err) console.error('lighter: the saved settings could not be read (' + err + '); starting without them');
    Module['lighterSettingsRead'] = true;
    removeRunDependency('lighter-settings');
  });
});

// Called by the app after each settings write: copies /data to IndexedDB, one copy at a time,
// and once more if a write came in meanwhile.
Module['lighterSaveSettings'] = (function () {
  var busy = false;
  var again = false;
  function save() {
    busy = true;
    again = false;
    FS.syncfs(false, function (err) {
      if (err) console.error('lighter: the settings could not be saved to the browser (' + err + ')');
      busy = false;
      if (again) save();
    });
  }
  return function () {
    // Never before they were read back: that copy would wipe what IndexedDB holds.
    if (!Module['lighterSettingsRead']) return;
    if (busy) again = true;
    else save();
  };
})();
addEventListener('pagehide', function () {
  if (typeof FS !== 'undefined' && FS.syncfs) Module['lighterSaveSettings']();
});

// Browsers start sound only from a gesture they count as one, and a touch's start is not: the
// audio context (made by SDL when the app opens its sound) resumes on the first touch's end,
// pointer up, click or key, and the listeners stay until it runs.
(function () {
  var events = ['touchend', 'pointerup', 'click', 'keydown'];
  function resume() {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (!context) return;  // no sound opened yet: the next gesture tries again
    if (context.state === 'running') {
      events.forEach(function (type) { removeEventListener(type, resume, true); });
      return;
    }
    context.resume();
  }
  events.forEach(function (type) { addEventListener(type, resume, true); });
})();
