// Shows the canvas as large as the window allows at the game's aspect, with the on-screen controls
// below it or beside it, whichever leaves the larger picture, so a phone plays without scrolling
// in either orientation. Only the displayed size changes: the game renders at the size its
// arguments ask for. Outside fullscreen the canvas is never shown above that size (a crisp 1:1 on
// a desktop); in fullscreen it fills the screen. Also the fullscreen and console controls (the
// console starts folded on a touch screen, the page's style); controls.js lays out anew once it
// knows the screen is a touch screen.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const game = document.getElementById("game");
  const stage = document.getElementById("stage");
  const pad = document.getElementById("pad");
  const heading = document.querySelector("h1");
  const fullscreenButton = document.getElementById("fullscreen");
  const consoleButton = document.getElementById("console-toggle");
  const gap = 8;
  const besideWidth = 220;  // the controls' column beside the canvas (#pad in the page's style)

  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }

  // The largest width of the game's aspect that fits width x height (at most cap).
  function fit(width, height, aspect, cap) {
    return Math.max(0, Math.floor(Math.min(width, height * aspect, cap)));
  }

  function layout() {
    // A canvas the game has not sized, or shrank to 1 x 1 when its window failed, is laid out at
    // the page's own 800 x 600, so the words over it stay readable.
    const sized = canvas.width >= 64 && canvas.height >= 64;
    const gameWidth = sized ? canvas.width : 800;
    const aspect = sized ? canvas.width / canvas.height : 4 / 3;
    const full = fullscreenElement() === game;
    const box = full ? game : document.body;
    const style = getComputedStyle(box);
    const spaceX = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const spaceY = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    const width = (full ? window.innerWidth : document.documentElement.clientWidth) - spaceX;
    let height = window.innerHeight - spaceY;
    if (!full && heading && heading.offsetParent !== null) {
      height -= heading.offsetHeight + parseFloat(getComputedStyle(heading).marginBottom);
    }
    const cap = full ? Infinity : gameWidth;

    // Below: the controls' height depends on the width they get, which is the canvas's.
    document.body.classList.remove("beside");
    let below = fit(width, height, aspect, cap);
    for (let i = 0; i < 3; ++i) {
      stage.style.width = below + "px";
      below = fit(width, height - pad.offsetHeight - gap, aspect, cap);
    }
    const beside = fit(width - besideWidth - gap, height, aspect, cap);
    const size = Math.max(below, beside);
    document.body.classList.toggle("beside", beside > below);
    stage.style.width = size + "px";
    stage.style.height = Math.round(size / aspect) + "px";
  }

  window.addEventListener("resize", layout);
  document.addEventListener("fullscreenchange", layout);
  document.addEventListener("webkitfullscreenchange", layout);
  // The game sets the canvas's size from its arguments when it opens its window.
  new MutationObserver(layout).observe(canvas, { attributes: true, attributeFilter: ["width", "height"] });
  layout();
  window.cliffhopLayout = layout;

  consoleButton.addEventListener("click", function () {
    const open = document.body.classList.toggle("console-open");
    consoleButton.setAttribute("aria-expanded", open ? "true" : "false");
  });

  const canFullscreen = document.fullscreenEnabled || document.webkitFullscreenEnabled;
  if (!canFullscreen) {
    fullscreenButton.hidden = true;
    return;
  }
  fullscreenButton.addEventListener("click", function () {
    if (fullscreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    const request = game.requestFullscreen || game.webkitRequestFullscreen;
    const done = request.call(game, { navigationUI: "hide" });
    // A phone turns to landscape for a wide game where the browser allows it.
    if (done && done.then && screen.orientation && screen.orientation.lock && canvas.width > canvas.height &&
        document.body.classList.contains("touch")) {
      done.then(function () { return screen.orientation.lock("landscape"); }).catch(function () {});
    }
  });
})();
