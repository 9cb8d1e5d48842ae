// The page's side of the browser's device services: the listeners that feed the app (motion,
// visibility, the back button) and the calls the app makes (vibrate, a tab, the wake lock, the
// torch, leaving). Thin on purpose: what can be decided in C++ is decided there.
mergeInto(LibraryManager.library, {
  $lighterWeb: {
    started: false,
    guarded: false,      // our own history entry is on top, so the back button comes to us
    motionHeard: false,
    wantAwake: false,
    wakeLock: null,
    wakeLockHeld: false,
    torchTrack: null,
    torchWanted: false,
    torchTurn: 0,        // which torch request is the latest; older answers are dropped
    overlay: null,
    warned: {},
    warnOnce: function(key, text) {
      if (lighterWeb.warned[key]) return;
      lighterWeb.warned[key] = true;
      console.warn('web: ' + text);
    },
    // A new tab opened blank first, so it gets no hold on this page before it loads; null
    // when the browser refuses one.
    openBlankTab: function() {
      var w = null;
      try {
        w = window.open('', '_blank');
      } catch (err) {}
      if (w) w.opener = null;
      return w;
    },
    screenAngle: function() {
      if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
      return typeof window.orientation === 'number' ? window.orientation : 0;
    },
    onMotion: function(e) {
      var a = e.accelerationIncludingGravity;
      if (!a || a.x === null || a.y === null || a.z === null) return;
      if (!lighterWeb.motionHeard) {
        lighterWeb.motionHeard = true;
        console.log('web: motion sensor speaks');
      }
      _lighter_web_on_motion(a.x, a.y, a.z, lighterWeb.screenAngle());
    },
    listenToMotion: function() {
      if (lighterWeb.motionListening) return;
      lighterWeb.motionListening = true;
      window.addEventListener('devicemotion', lighterWeb.onMotion);
    },
    // Where the browser asks before it reports motion, it is asked at once (Chromium answers
    // without a prompt) and, if that was refused for want of a gesture, again from the first one.
    motionAsked: 0,          // 0 not yet, 1 asked without a gesture, 2 asked from one
    motionListening: false,
    askMotion: function(fromGesture) {
      var M = window.DeviceMotionEvent;
      if (!M || typeof M.requestPermission !== 'function' || lighterWeb.motionListening) return;
      if (lighterWeb.motionAsked >= (fromGesture ? 2 : 1)) return;
      lighterWeb.motionAsked = fromGesture ? 2 : 1;
      M.requestPermission().then(function(state) {
        if (state === 'granted') lighterWeb.listenToMotion();
        else if (fromGesture) lighterWeb.warnOnce('motion', 'motion sensor not allowed (' + state + '): the phone tilts by keys only');
      }, function(err) {
        if (fromGesture) lighterWeb.warnOnce('motion', 'motion sensor prompt failed: ' + err);
      });
    },
    // Chromium skips history entries made without a gesture when going back, so ours is made in one.
    guard: function() {
      if (lighterWeb.guarded) return;
      try {
        history.pushState({lighterBack: true}, '');
        lighterWeb.guarded = true;
      } catch (err) {
        lighterWeb.warnOnce('history', 'no history entry for the back button: ' + err);
      }
    },
    onGesture: function() {
      lighterWeb.askMotion(true);
      lighterWeb.guard();
    },
    onPopState: function() {
      if (!lighterWeb.guarded) return;  // not ours: someone else's entry went
      lighterWeb.guarded = false;
      _lighter_web_on_back();
      // Again at once, for the next back (Chromium's own button may skip an entry made outside a
      // gesture: the page is then left, as it would be without one).
      lighterWeb.guard();
    },
    requestWakeLock: function() {
      if (!lighterWeb.wantAwake || lighterWeb.wakeLock || document.visibilityState !== 'visible') return;
      if (!navigator.wakeLock) {
        lighterWeb.warnOnce('wakelock', 'no wake lock here: the screen may sleep');
        return;
      }
      lighterWeb.wakeLock = 'asking';
      navigator.wakeLock.request('screen').then(function(lock) {
        if (!lighterWeb.wakeLockHeld) console.log('web: the screen stays awake (wake lock held)');
        lighterWeb.wakeLockHeld = true;
        lighterWeb.wakeLock = lock;
        lock.addEventListener('release', function() {
          if (lighterWeb.wakeLock === lock) lighterWeb.wakeLock = null;
        });
        if (!lighterWeb.wantAwake) lighterWeb.releaseWakeLock();
      }, function(err) {
        lighterWeb.wakeLock = null;
        lighterWeb.warnOnce('wakelock', 'wake lock refused: ' + err);
      });
    },
    releaseWakeLock: function() {
      var lock = lighterWeb.wakeLock;
      if (!lock || lock === 'asking') return;
      lighterWeb.wakeLock = null;
      console.log('web: the screen may sleep (wake lock let go)');
      lock.release().catch(function() {});
    },
    onVisibility: function() {
      var visible = document.visibilityState === 'visible';
      console.log(visible ? 'web: page shown, the app has the focus back' : 'web: page hidden, the app loses the focus');
      _lighter_web_on_visibility(visible ? 1 : 0);
      if (visible) lighterWeb.requestWakeLock();  // the browser dropped it with the page hidden
    },
    stopTorch: function() {
      var track = lighterWeb.torchTrack;
      lighterWeb.torchTrack = null;
      if (track) track.stop();
    },
    showOverlay: function(text) {
      var o = lighterWeb.overlay;
      if (!o) {
        o = document.createElement('div');
        o.id = 'lighter-play-again';
        o.setAttribute('role', 'button');
        o.style.cssText = 'position:fixed;inset:0;z-index:10;display:flex;align-items:center;' +
            'justify-content:center;background:rgba(0,0,0,0.72);color:#f4ead8;' +
            'font:600 22px system-ui,sans-serif;letter-spacing:0.02em;text-align:center;' +
            'padding:24px;user-select:none;-webkit-user-select:none;touch-action:none;cursor:pointer';
        var hide = function(e) {
          e.preventDefault();
          e.stopPropagation();
          o.style.display = 'none';
          lighterWeb.onGesture();
          console.log('web: playing again');
        };
        o.addEventListener('click', hide);
        o.addEventListener('touchend', hide);
        document.body.appendChild(o);
        lighterWeb.overlay = o;
      }
      o.textContent = text;
      o.style.display = 'flex';
    },
  },

  lighter_web_start__deps: ['$lighterWeb'],
  lighter_web_start: function() {
    if (lighterWeb.started) return;
    lighterWeb.started = true;
    var M = window.DeviceMotionEvent;
    if (!M) lighterWeb.warnOnce('motion', 'no motion events here: the phone tilts by keys only');
    else if (typeof M.requestPermission !== 'function') lighterWeb.listenToMotion();
    else lighterWeb.askMotion(false);
    ['touchend', 'pointerup', 'keydown', 'click'].forEach(function(type) {
      window.addEventListener(type, lighterWeb.onGesture, true);
    });
    // A reload stands on the entry the page made before it.
    lighterWeb.guarded = !!(history.state && history.state.lighterBack);
    window.addEventListener('popstate', lighterWeb.onPopState);
    document.addEventListener('visibilitychange', lighterWeb.onVisibility);
    if (document.visibilityState !== 'visible') _lighter_web_on_visibility(0);
  },

  lighter_web_can_vibrate: function() {
    return typeof navigator.vibrate === 'function' ? 1 : 0;
  },

  lighter_web_vibrate__deps: ['$lighterWeb'],
  lighter_web_vibrate: function(ms) {
    try {
      navigator.vibrate(ms);
    } catch (err) {
      lighterWeb.warnOnce('vibrate', 'vibration failed: ' + err);
    }
  },

  lighter_web_open_tab__deps: ['$lighterWeb'],
  lighter_web_open_tab: function(url) {
    var w = lighterWeb.openBlankTab();
    if (!w) return 0;
    w.location.href = UTF8ToString(url);
    return 1;
  },

  // The app's own page (the shipped privacy policy) from the page's file system, in a tab.
  lighter_web_open_document__deps: ['$FS', '$lighterWeb'],
  lighter_web_open_document: function(path) {
    var file = UTF8ToString(path), bytes;
    try {
      bytes = FS.readFile(file);
    } catch (err) {
      console.warn('web: ' + file + ' cannot be read: ' + err);
      return 0;
    }
    var w = lighterWeb.openBlankTab();
    if (!w) return 0;
    var url = URL.createObjectURL(new Blob([bytes], {type: 'text/html;charset=utf-8'}));
    w.location.href = url;
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    return 1;
  },

  lighter_web_hold_awake__deps: ['$lighterWeb'],
  lighter_web_hold_awake: function(awake) {
    lighterWeb.wantAwake = !!awake;
    if (awake) lighterWeb.requestWakeLock();
    else lighterWeb.releaseWakeLock();
  },

  // The camera's torch where the browser offers one; a phone without it keeps the lit screen.
  lighter_web_torch__deps: ['$lighterWeb'],
  lighter_web_torch: function(on) {
    lighterWeb.torchWanted = !!on;
    var turn = ++lighterWeb.torchTurn;
    if (!on) {
      lighterWeb.stopTorch();
      return;
    }
    var media = navigator.mediaDevices;
    if (!media || typeof media.getUserMedia !== 'function') {
      lighterWeb.warnOnce('torch', 'no camera here: the torch is the lit screen');
      return;
    }
    media.getUserMedia({video: {facingMode: {ideal: 'environment'}}}).then(function(stream) {
      var track = stream.getVideoTracks()[0];
      if (turn !== lighterWeb.torchTurn || !lighterWeb.torchWanted || !track) {
        stream.getTracks().forEach(function(t) { t.stop(); });
        return;
      }
      var caps = typeof track.getCapabilities === 'function' ? track.getCapabilities() : {};
      if (!caps.torch) {
        track.stop();
        lighterWeb.warnOnce('torch', 'the camera has no torch: the torch is the lit screen');
        return;
      }
      lighterWeb.stopTorch();
      lighterWeb.torchTrack = track;
      return track.applyConstraints({advanced: [{torch: true}]}).then(function() {
        console.log('web: camera torch on');
      });
    }).catch(function(err) {
      lighterWeb.warnOnce('torch', 'no camera torch (' + err + '): the torch is the lit screen');
    });
  },

  // The app asked to quit: back to the page before this one where there is one; the overlay
  // stays behind for a return to this page, and is all there is when the app was opened directly.
  lighter_web_leave__deps: ['$lighterWeb'],
  lighter_web_leave: function(text) {
    lighterWeb.showOverlay(UTF8ToString(text));
    var ours = lighterWeb.guarded ? 1 : 0;
    if (document.referrer && history.length > 1 + ours) history.go(-1 - ours);
  },

  lighter_web_languages: function(buffer, size) {
    var list = navigator.languages && navigator.languages.length ? navigator.languages.join(',') : '';
    stringToUTF8(list, buffer, size);
  },

  // The page's address may name the language (?lang=ru), as --lang does on the desktop.
  lighter_web_address_language: function(buffer, size) {
    var asked = '';
    try {
      asked = new URLSearchParams(location.search).get('lang') || '';
    } catch (err) {}
    stringToUTF8(asked, buffer, size);
  },

  lighter_web_language: function(buffer, size) {
    stringToUTF8(navigator.language || '', buffer, size);
  },
});
