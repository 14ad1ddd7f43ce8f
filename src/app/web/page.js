// The page around the game: checks what the browser offers, shows the download, routes the game's log
// to the console by level and starts tileloop.js.
"use strict";
(function () {
  const status = document.getElementById("status");
  const fill = document.getElementById("fill");
  const loading = document.getElementById("loading");
  const canvas = document.getElementById("canvas");

  let failed = false;
  function fail(text) {
    if (failed) return;  // the first reason is the one to show
    failed = true;
    loading.style.display = "none";
    const message = document.getElementById("message");
    message.textContent = text;
    message.style.display = "block";
  }

  // The game's tasks resume each other by tail calls (emcc -mtail-call): a module with one return_call
  // validates only where the browser has them (Chrome 112, Firefox 121, Safari 18.2 and later).
  const tailCallModule = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
    10, 6, 1, 4, 0, 18, 0, 11]);
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function" ||
      !WebAssembly.validate(tailCallModule)) {
    fail("Tileloop needs WebAssembly with tail calls, which this browser does not offer. " +
         "Please open it in a current browser.");
    return;
  }
  const noWebGl = "Tileloop needs WebGL, which this browser has switched off or does not offer. " +
    "Please turn on hardware acceleration or open it in a current browser.";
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
    setStatus: function (text) {
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, "") || "Loading…";
    },
    monitorRunDependencies: function (left) {
      pending = Math.max(pending, left);
      if (left === 0) loading.style.display = "none";
    },
    onAbort: function (what) { fail("Tileloop stopped: " + what); },
    onTileloopEnded: function (code) { console.log("Tileloop ended with exit code " + code); },
    // The game could make no WebGL context (switched off, or no GPU the browser accepts).
    onTileloopNoWebGl: function () { fail(noWebGl); },
  };
  window.addEventListener("error", (e) => fail("Tileloop stopped: " + e.message));

  canvas.focus();
  const script = document.createElement("script");
  script.src = "tileloop.js";
  script.async = true;
  document.body.appendChild(script);
})();
