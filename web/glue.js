// Runs inside the game's module before it starts: the saved record in the browser's own
// storage, the audio unlock, and the page's handle on the game (window.quarrox).
"use strict";

// The saved record lives in IndexedDB, mounted where the game keeps its data. It is loaded
// before the game starts and written back after every save and whenever the page goes away.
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
    if (String(to).indexOf(quarroxDataDir + "/") === 0) quarroxStartSync();
  };
});

document.addEventListener("visibilitychange", function () {
  if (document.visibilityState === "hidden") quarroxStartSync();
});
window.addEventListener("pagehide", function () { quarroxStartSync(); });

// Browsers start audio only from a gesture they count as one: a touch that ends, a click or a
// key, not the touch's start (which is when the audio library itself tries).
function quarroxResumeAudio() {
  var sdl = Module["SDL2"];
  var context = sdl && sdl.audioContext;
  if (context && context.state !== "running" && context.resume) context.resume();
}
["touchend", "pointerup", "mouseup", "keydown"].forEach(function (type) {
  document.addEventListener(type, quarroxResumeAudio, true);
});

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
var quarroxFrames = { count: 0, busyMs: 0 };
Module["onFrameDone"] = function (busyMs) {
  quarroxFrames.count++;
  quarroxFrames.busyMs += busyMs;
};

// The loop has stopped because the player chose to leave: the game is ended for good, its
// record written, and the page shows its closing screen.
Module["onAppEnded"] = function () {
  var app = Module["quarroxApp"];
  Module["quarroxApp"] = 0;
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
  // Frames drawn and the time spent in the game's own code for them, since the start.
  frames: function () { return { count: quarroxFrames.count, busyMs: quarroxFrames.busyMs }; },
  // Resolves once the saved record is in browser storage.
  flush: quarroxFlush,
  running: function () { return !!Module["quarroxApp"]; },
  audioState: function () {
    var sdl = Module["SDL2"];
    return sdl && sdl.audioContext ? sdl.audioContext.state : "none";
  }
};
