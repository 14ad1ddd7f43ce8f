// The page around the game: checks what the browser offers, starts tileloop.js in the one tab that holds
// the game's lock, shows the download until the first frame, routes the game's log to the console by level,
// and gives the game the phone's conventions (sound on the first touch, back as the back key). Installed
// as an app through manifest.webmanifest and sw.js.
"use strict";
(function () {
  const status = document.getElementById("status");
  const fill = document.getElementById("fill");
  const loading = document.getElementById("loading");
  const canvas = document.getElementById("canvas");
  const message = document.getElementById("message");
  // The build's content-hashed names of tileloop.js, .wasm and .data, and the build's version
  // (tools/web/site.py fills both in).
  const builtFiles = {} /* built files */;
  const builtVersion = "built version";
  // The page's own words from the game's localization table ("page." keys, by language; tools/web/site.py
  // fills them in), in the browser's language as the game picks it: the first of navigator.languages whose
  // language the table has, else the base (English).
  const pageTexts = {} /* page texts */;
  const pageLanguage = (navigator.languages || [navigator.language || ""])
    .map((tag) => String(tag).toLowerCase().split(/[-_]/)[0])
    .find((code) => code in pageTexts) || "base";
  function say(key, value) {
    const table = pageTexts[pageLanguage] || {};
    const text = table[key] || (pageTexts.base || {})[key] || key;
    return value === undefined ? text : text.replace("{0}", value);
  }
  status.textContent = say("page.loading");

  // A full-page message, with a button when `action` is given.
  function showMessage(text, label, action) {
    loading.style.display = "none";
    message.replaceChildren(document.createTextNode(text));
    if (label) {
      const button = document.createElement("button");
      button.textContent = label;
      button.style.cssText = "display: block; margin: 24px auto 0; min-width: 160px; min-height: 48px; " +
        "font: 18px sans-serif; border: 0; border-radius: 24px; background: #3d8bfd; color: #fff;";
      button.addEventListener("click", action);
      message.appendChild(button);
    }
    message.style.display = "block";
  }

  let failed = false;
  function fail(text) {
    if (failed) return;  // the first reason is the one to show
    failed = true;
    showMessage(text);
  }

  // The game's tasks resume each other by tail calls (emcc -mtail-call): a module with one return_call
  // validates only where the browser has them (Chrome 112, Firefox 121, Safari 18.2 and later).
  const tailCallModule = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
    10, 6, 1, 4, 0, 18, 0, 11]);
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function" ||
      !WebAssembly.validate(tailCallModule)) {
    fail(say("page.noWasm"));
    return;
  }
  const noWebGl = say("page.noWebGl");
  if (typeof WebGLRenderingContext === "undefined") {
    fail(noWebGl);
    return;
  }

  // The browser's GPU side starts cold: a throwaway context on a worker wakes it while the game downloads,
  // so the game's own context is quick.
  if (typeof OffscreenCanvas === "function" && typeof Worker === "function") {
    const warm = "try { new OffscreenCanvas(1, 1).getContext('webgl'); } catch (e) {} close();";
    new Worker(URL.createObjectURL(new Blob([warm], { type: "text/javascript" })));
  }

  // Touches and gestures belong to the game: no scrolling, zooming or long-press menus on the page.
  for (const type of ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick"])
    document.addEventListener(type, (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });

  // The browser lets sound start only in the handler of a gesture that ends (touchend, pointerup, a key):
  // touchstart is not one, and the touches above are cancelled, so no click follows on a phone.
  function resumeSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === "suspended") context.resume();
  }
  for (const type of ["touchend", "pointerup", "mouseup", "keydown", "click"])
    window.addEventListener(type, resumeSound, { capture: true, passive: true });

  // The back gesture and button are the phone's back key: the page keeps one history entry of its own above
  // the one it was opened on, and every back to it is given to the game and the entry put back.
  const backState = { tileloop: "back" };
  let ended = false;  // the game has stopped: back is the browser's again
  function keepBackEntry() {
    if (!history.state || history.state.tileloop !== backState.tileloop) history.pushState(backState, "");
  }
  window.addEventListener("popstate", () => {
    if (typeof Module._tileloop_back === "function" && !ended) Module._tileloop_back();
    if (!ended) keepBackEntry();
  });

  // The game's log lines start with their level (platform/log/Log.cpp).
  function printLine(text) {
    if (text.startsWith("[error] ")) console.error(text);
    else if (text.startsWith("[warning] ")) console.warn(text);
    else console.log(text);
  }

  let pending = 0;
  window.Module = {
    canvas: canvas,
    print: printLine,
    printErr: printLine,
    // tileloop.js asks for its wasm and data by their plain names.
    locateFile: function (name) { return builtFiles[name] || name; },
    setStatus: function (text) {
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
      if (text) status.textContent = say("page.loading");  // the bar shows how far; emscripten's words are English
    },
    monitorRunDependencies: function (left) {
      pending = Math.max(pending, left);
      if (left === 0) status.textContent = say("page.starting");  // the bar stays until the first frame
    },
    onTileloopFirstFrame: function () {
      loading.style.display = "none";
      registerWorker();
    },
    onAbort: function (what) { fail(say("page.stopped", what)); },
    onTileloopEnded: function (code) {
      console.log("Tileloop ended with exit code " + code);
      ended = true;
      if (handedOver) return;
      // A page cannot close itself: the game's QUIT leaves to a page that can start it again, and lets
      // another tab have the game meanwhile.
      letGo(() => {});
      showMessage(say("page.thanks"), say("page.playAgain"), () => location.reload());
    },
    // The game could make no WebGL context (switched off, or no GPU the browser accepts).
    onTileloopNoWebGl: function () { fail(noWebGl); },
  };
  window.addEventListener("error", (e) => fail(say("page.stopped", e.message)));

  function startGame() {
    message.style.display = "none";
    loading.style.display = "block";
    keepBackEntry();
    canvas.focus();
    const script = document.createElement("script");
    script.src = builtFiles["tileloop.js"] || "tileloop.js";
    script.async = true;
    document.body.appendChild(script);
  }

  // One tab owns the save, as the desktop's folder lock makes one game own its folder: the tab that holds
  // the lock runs the game; another shows a message and writes nothing until the player takes the game
  // over there, which makes the owner save, stop and let go of the lock.
  const lockName = "tileloop-data";
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("tileloop-tabs") : null;
  let started = false;
  let handedOver = false;
  let releaseLock = null;

  function own() {
    return new Promise((resolve) => {
      releaseLock = resolve;
      if (started) {
        location.reload();  // this page's game has stopped: a fresh start reads what the other tab saved
        return;
      }
      started = true;
      startGame();
    });
  }

  function showOtherTab() {
    showMessage(say("page.otherTab"), say("page.playHere"), () => {
      showMessage(say("page.takingOver"));
      channel.postMessage({ type: "take-over" });
      navigator.locks.request(lockName, own);  // granted once the other tab has saved and stopped
    });
  }

  // Once the stores' last files are in IndexedDB, the lock goes. From then on another tab may own the save:
  // this page's stores, still in memory, are stale and never reach IndexedDB again (a pagehide or a reload
  // would flush them).
  function letGo(then) {
    const release = releaseLock;
    releaseLock = null;
    if (!release) return;
    const whenSaved = () => {
      if (Module.tileloopSyncing) {
        setTimeout(whenSaved, 10);
        return;
      }
      Module.tileloopStoresMount = null;
      release();
      then();
    };
    whenSaved();
  }

  function handOver() {
    handedOver = true;
    Module.tileloopHandedOver = true;  // a game still loading does not start (main.web.cpp)
    if (typeof Module._tileloop_hand_over === "function") Module._tileloop_hand_over();  // saves and stops
    letGo(showOtherTab);
  }

  if (channel) {
    channel.onmessage = (event) => {
      if (event.data && event.data.type === "take-over" && releaseLock) handOver();
    };
  }
  if (navigator.locks && channel) {
    navigator.locks.request(lockName, { ifAvailable: true }, (lock) => {
      if (lock) return own();
      showOtherTab();
      return undefined;
    });
  } else {
    startGame();  // no locks here (an old browser): the one-tab rule cannot be kept
  }

  // The worker keeps this build for offline starts and fetches a new one in the background, which the next
  // start takes; that start says so once.
  // After the first frame, so the worker's copy of the build comes from the HTTP cache, not the network again.
  function registerWorker() {
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn("No offline play: " + error));
  }
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    try {
      const seen = localStorage.getItem("tileloop.version");
      if (seen && seen !== builtVersion) {
        const note = document.createElement("div");
        note.textContent = say("page.updated");
        note.style.cssText = "position: fixed; left: 50%; bottom: 10%; transform: translateX(-50%); " +
          "padding: 10px 18px; border-radius: 18px; background: rgba(0,0,0,0.75); color: #fff; " +
          "font: 16px sans-serif; pointer-events: none; transition: opacity 0.5s;";
        document.body.appendChild(note);
        setTimeout(() => { note.style.opacity = "0"; }, 3000);
        setTimeout(() => note.remove(), 3600);
      }
      localStorage.setItem("tileloop.version", builtVersion);
    } catch (e) {
      // storage switched off: no note
    }
  }
})();
