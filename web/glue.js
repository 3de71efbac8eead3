// Runs inside the game's module before it starts: the saved record in the browser's own
// storage, the audio unlock, the phone's habits (the whole screen, a screen kept awake while a
// game is played, sound that stops with the page out of sight), the later downloads, and the
// page's handle on the game (window.quarrox).
"use strict";

// The saved record, the table of best games and its recordings live in IndexedDB, mounted where
// the game keeps its data. They are loaded before the game starts and written back after every
// save or deletion and whenever the page goes away.
var quarroxDataDir = "/save";
var quarroxSync = { running: false, again: false, waiters: [] };

function quarroxFlush() {
  return new Promise(function (resolve) {
    quarroxSync.waiters.push(resolve);
    quarroxStartSync();
  });
}

function quarroxStartSync() {
  if (quarroxSync.running) {
    quarroxSync.again = true;
    return;
  }
  quarroxSync.running = true;
  var waiters = quarroxSync.waiters;
  quarroxSync.waiters = [];
  FS.syncfs(false, function (err) {
    if (err) console.warn("save/load: the record could not be written to browser storage: " + err);
    quarroxSync.running = false;
    waiters.forEach(function (w) { w(!err); });
    if (quarroxSync.again || quarroxSync.waiters.length) {
      quarroxSync.again = false;
      quarroxStartSync();
    }
  });
}

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir(quarroxDataDir);
  FS.mount(IDBFS, {}, quarroxDataDir);
  addRunDependency("quarrox-record");
  FS.syncfs(true, function (err) {
    if (err) console.warn("save/load: browser storage could not be read, playing without the saved record: " + err);
    removeRunDependency("quarrox-record");
  });
  // A save ends with a rename into place (and a damaged record is moved aside the same way).
  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename(from, to);
    if (String(to).indexOf(quarroxDataDir + "/") === 0) {
      quarroxStartSync();
      quarroxAskToPersist();
    }
  };
  // The recording of a game that leaves the table of best games is deleted from storage too.
  var unlink = FS.unlink;
  FS.unlink = function (path) {
    unlink(path);
    if (String(path).indexOf(quarroxDataDir + "/") === 0) quarroxStartSync();
  };
});

// The canvas's WebGL context, made before the game starts in tasks of its own (making it and
// turning on its extensions hold a slow phone for a good part of a second together); the game's
// renderer then takes it as it is. It has the attributes SDL's renderer asks for, but no depth
// buffer: the game draws in layers, never with a depth test, and a depth buffer would only be
// cleared with every frame. A browser without WebGL gets none, and the game falls back to
// drawing without it.
Module["preRun"].push(function () {
  var canvas = Module["canvas"];
  if (!canvas || !canvas.getContext || typeof WebGLRenderingContext === "undefined") return;
  addRunDependency("quarrox-drawing");
  setTimeout(function () {
    var gl = null;
    try {
      gl = canvas.getContext("webgl", { alpha: false, depth: false, stencil: false, antialias: false });
    } catch (e) {
      gl = null;
    }
    if (!gl) {
      removeRunDependency("quarrox-drawing");
      return;
    }
    Module["preinitializedWebGLContext"] = gl;
    // All but the debugging ones, as the renderer would turn them on itself; a few at a time,
    // each batch in a task of its own: every one asks the GPU process and waits for its answer,
    // a millisecond or two here and several on a slow phone, so a batch stops after 8 ms.
    var extensions = (gl.getSupportedExtensions() || []).filter(function (name) {
      return name.indexOf("lose_context") < 0 && name.indexOf("debug") < 0;
    });
    var nextBatch = function () {
      var start = performance.now();
      while (extensions.length && performance.now() - start < 8) gl.getExtension(extensions.shift());
      // The game starts in a task of its own once the last is on.
      setTimeout(extensions.length ? nextBatch : function () {
        removeRunDependency("quarrox-drawing");
      }, 0);
    };
    setTimeout(nextBatch, 0);
  }, 0);
});

document.addEventListener("visibilitychange", function () {
  if (document.visibilityState === "hidden") quarroxStartSync();
});

// The browser may keep the saved best through a storage clean-up only when asked; asked once,
// after the first save, and a refusal changes nothing.
var quarroxPersistAsked = false;
function quarroxAskToPersist() {
  if (quarroxPersistAsked) return;
  quarroxPersistAsked = true;
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().catch(function () {});
  }
}
window.addEventListener("pagehide", function () { quarroxStartSync(); });

// Browsers let a page sound only from a gesture they count as one: a touch that ends, a click or
// a key, not the touch's start. The game opens its sound output at the first of them, from
// inside this handler, where the browser lets it start at once (some start audio nowhere else);
// a later gesture resumes an output the browser left suspended.
function quarroxSoundGesture() {
  var app = Module["quarroxApp"];
  if (app) Module["_quarrox_player_gesture"](app);
  var context = quarroxAudioContext();
  if (context && context.state !== "running" && context.resume) context.resume();
}
["touchend", "pointerup", "mouseup", "keydown"].forEach(function (type) {
  document.addEventListener(type, quarroxSoundGesture, true);
});

// Space is a key of the game's (fire, and pressing the button the ring is on), but the browser
// would also act on it: scroll the page, or the page around it when the game is embedded, and
// press a page control that has the focus. While the game runs it is the game's alone; the game
// reads it as a key, never as typed text. The page's own controls (the closing screen's button)
// keep it.
function quarroxPageControl(element) {
  return !!element && (/^(BUTTON|INPUT|TEXTAREA|SELECT|A)$/.test(element.tagName) || element.isContentEditable);
}
window.addEventListener("keydown", function (e) {
  if ((e.code === "Space" || e.key === " ") && Module["quarroxApp"] && !quarroxPageControl(e.target)) {
    e.preventDefault();
  }
}, true);

// The browser's own keys for reloading, zooming and its developer tools stay the browser's: the
// game's key handling takes the default of every function key and every key pressed with Ctrl,
// so their presses are kept from it (its default keys include none of them; F11 stays its
// fullscreen; a release the game never saw pressed means nothing to it).
var kQuarroxBrowserKeys = /^(F5|F12)$/;
var kQuarroxBrowserChords = /^(KeyR|Equal|Minus|Digit0|NumpadAdd|NumpadSubtract|Numpad0)$/;
function quarroxBrowserKey(e) {
  if (kQuarroxBrowserKeys.test(e.code) && !e.ctrlKey && !e.metaKey && !e.altKey) return true;
  return (e.ctrlKey || e.metaKey) && !e.altKey && kQuarroxBrowserChords.test(e.code);
}
["keydown", "keypress"].forEach(function (type) {
  window.addEventListener(type, function (e) {
    if (quarroxBrowserKey(e)) e.stopImmediatePropagation();
  }, true);
});

// Out of sight, the sound device stops altogether (the game's channels pause on their own);
// back in sight it goes on.
function quarroxAudioContext() {
  var sdl = Module["SDL2"];
  return sdl && sdl.audioContext;
}
document.addEventListener("visibilitychange", function () {
  var context = quarroxAudioContext();
  if (!context) return;
  if (document.visibilityState === "hidden") {
    if (context.state === "running" && context.suspend) context.suspend().catch(function () {});
  } else if (context.state === "suspended" && context.resume) {
    context.resume().catch(function () {});
  }
});

// In a browser tab, the first tap asks for the whole screen and for landscape where the
// browser allows it; a browser without either, or one that says no, plays on as it is.
function quarroxInStandalone() {
  return !!(window.matchMedia && window.matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches) ||
    navigator.standalone === true;
}
function quarroxWholeScreen() {
  document.removeEventListener("touchend", quarroxWholeScreen, true);
  document.removeEventListener("click", quarroxWholeScreen, true);
  var page = document.documentElement;
  var ask = page.requestFullscreen || page.webkitRequestFullscreen;
  var lockLandscape = function () {
    var orientation = screen.orientation;
    if (orientation && orientation.lock) orientation.lock("landscape").catch(function () {});
  };
  if (document.fullscreenElement || document.webkitFullscreenElement || quarroxInStandalone() || !ask) {
    lockLandscape();
    return;
  }
  try {
    var asked = ask.call(page, { navigationUI: "hide" });
    if (asked && asked.then) asked.then(lockLandscape, function () {});
  } catch (e) {
    // Refused outright: the tab stays as it is.
  }
}
document.addEventListener("touchend", quarroxWholeScreen, true);
document.addEventListener("click", quarroxWholeScreen, true);

// The screen stays awake while a game is being played, and may dim on the menus, when paused
// and when the page is out of sight (the browser lets the lock go then; it is asked again when
// the page is back and a game is still on).
var quarroxAwake = { want: false, lock: null, asking: false };
function quarroxKeepAwake(want) {
  quarroxAwake.want = want;
  if (want && !quarroxAwake.lock && !quarroxAwake.asking && document.visibilityState === "visible" &&
      navigator.wakeLock && navigator.wakeLock.request) {
    quarroxAwake.asking = true;
    navigator.wakeLock.request("screen").then(function (lock) {
      quarroxAwake.asking = false;
      quarroxAwake.lock = lock;
      lock.addEventListener("release", function () {
        if (quarroxAwake.lock === lock) quarroxAwake.lock = null;
      });
      if (!quarroxAwake.want) quarroxKeepAwake(false);
    }, function () { quarroxAwake.asking = false; });
  } else if (!want && quarroxAwake.lock) {
    var lock = quarroxAwake.lock;
    quarroxAwake.lock = null;
    lock.release().catch(function () {});
  }
}
document.addEventListener("visibilitychange", function () {
  if (document.visibilityState === "visible" && quarroxAwake.want) quarroxKeepAwake(true);
});

// Once everything for this screen is downloaded, the service worker keeps a copy of it for
// playing offline (from the browser's cache: nothing is downloaded twice).
window.quarroxKeepOffline = function (files) {
  if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.ready.then(function (registration) {
    if (registration.active) registration.active.postMessage({ keep: files });
  }).catch(function () {});
};

// A new pixel ratio (the page zoomed, moved to another screen) is no resize to the browser, but
// the canvas must take it: told as one.
function quarroxWatchPixelRatio() {
  if (!window.matchMedia) return;
  var query = window.matchMedia("(resolution: " + window.devicePixelRatio + "dppx)");
  var changed = function () {
    query.removeEventListener("change", changed);
    window.dispatchEvent(new Event("resize"));
    quarroxWatchPixelRatio();
  };
  query.addEventListener("change", changed);
}
quarroxWatchPixelRatio();

// What the game reports of itself, for the page and for tests.
var quarroxFrames = { count: 0, busyMs: 0, longest: 0 };
var quarroxScreens = { menuShownMs: 0, playing: false };
var kQuarroxMenu = 2;  // the game's number for its main menu (quarrox_screen)
Module["onFrameDone"] = function (busyMs) {
  quarroxFrames.count++;
  quarroxFrames.busyMs += busyMs;
  if (busyMs > quarroxFrames.longest) quarroxFrames.longest = busyMs;
  var app = Module["quarroxApp"];
  if (!app) return;
  // The rest of the assets come once the menu is up, asked for in a task of their own rather
  // than in the menu's first frame, which has enough to do.
  if (!quarroxScreens.menuShownMs && Module["_quarrox_screen"](app) === kQuarroxMenu) {
    quarroxScreens.menuShownMs = performance.now();
    setTimeout(function () {
      if (Module["quarroxFetchLater"]) Module["quarroxFetchLater"](app);
    }, 0);
  }
  var playing = Module["_quarrox_playing"](app) === 1;
  if (playing !== quarroxScreens.playing) {
    quarroxScreens.playing = playing;
    quarroxKeepAwake(playing);
  }
};

// The loop has stopped because the player chose to leave: the game is ended for good, its
// record written, and the page shows its closing screen.
Module["onAppEnded"] = function () {
  var app = Module["quarroxApp"];
  Module["quarroxApp"] = 0;
  quarroxKeepAwake(false);
  setTimeout(function () {
    if (app) Module["_quarrox_close"](app);
    quarroxStartSync();
    if (Module["onGameClosed"]) Module["onGameClosed"]();
  }, 0);
};

window.quarrox = {
  // The game's state as the headless trace writes it, as a JSON string.
  snapshot: function () {
    if (!Module["quarroxApp"]) return null;
    return UTF8ToString(Module["_quarrox_snapshot"](Module["quarroxApp"]));
  },
  // The centre of button `index` (1-based) of the open alert in content units, or null.
  alertButton: function (index) {
    if (!Module["quarroxApp"]) return null;
    return JSON.parse(UTF8ToString(Module["_quarrox_alert_button"](Module["quarroxApp"], index)));
  },
  // The advert of the advert break that is up ("" when none is up; see quarrox_advert_state).
  advert: function () {
    if (!Module["quarroxApp"]) return "";
    return UTF8ToString(Module["_quarrox_advert_state"](Module["quarroxApp"]));
  },
  // The boxes that take touches now, in content units: [{name, left, top, width, height}].
  touchAreas: function () {
    if (!Module["quarroxApp"]) return [];
    return JSON.parse(UTF8ToString(Module["_quarrox_touch_areas"](Module["quarroxApp"])));
  },
  // Frames drawn and the time spent in the game's own code for them, since the start.
  frames: function () {
    return { count: quarroxFrames.count, busyMs: quarroxFrames.busyMs, longestMs: quarroxFrames.longest };
  },
  // When the menu was first shown (ms since navigation; 0 before), and the later downloads.
  menuShownMs: function () { return quarroxScreens.menuShownMs; },
  later: function () { return Module["quarroxLater"] ? Module["quarroxLater"]() : []; },
  resolution: function () { return Module["quarroxResolution"]; },
  // Whether the screen is being kept awake now.
  awake: function () { return !!quarroxAwake.lock; },
  // Resolves once the saved record is in browser storage.
  flush: quarroxFlush,
  running: function () { return !!Module["quarroxApp"]; },
  audioState: function () {
    var sdl = Module["SDL2"];
    return sdl && sdl.audioContext ? sdl.audioContext.state : "none";
  }
};
