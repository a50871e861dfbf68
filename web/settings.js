// The page's settings: invert Y and the size the game renders at (the default and two smaller
// sizes for slow phones) are start arguments, kept in the browser's storage and used on the next
// visit; the address's ?args= overrides them. A change to them needs a new start: the panel says
// so and offers one. The sound is the game's own switch (M), which the game keeps itself: the
// panel shows it from the game's status and switches it as the on-screen M control does.
"use strict";
window.cliffhopSettings = (function () {
  const storageKey = "cliffhop-settings";
  const sizes = ["800x600", "640x480", "480x360"];
  const defaults = { invertY: true, size: sizes[0] };
  const invertBox = document.getElementById("setting-invert-y");
  const sizeList = document.getElementById("setting-size");
  const soundBox = document.getElementById("setting-sound");
  const note = document.getElementById("settings-note");
  const overridden = document.getElementById("settings-overridden");
  const restart = document.getElementById("settings-restart");

  // What the browser keeps; the defaults where it keeps nothing, or nothing that reads.
  function load() {
    let kept = {};
    try {
      kept = JSON.parse(window.localStorage.getItem(storageKey) || "{}") || {};
    } catch (unreadable) {
      kept = {};
    }
    return {
      invertY: typeof kept.invertY === "boolean" ? kept.invertY : defaults.invertY,
      size: sizes.indexOf(kept.size) >= 0 ? kept.size : defaults.size
    };
  }

  function keep(settings) {
    try {
      window.localStorage.setItem(storageKey, JSON.stringify(settings));
    } catch (full) {
      note.hidden = false;
      note.firstChild.textContent = "This browser keeps no settings (its storage is off or full). ";
    }
  }

  const started = load();
  const addressArgs = new URLSearchParams(location.search).get("args");
  invertBox.checked = started.invertY;
  sizeList.value = started.size;
  overridden.hidden = !addressArgs;

  // The game's start arguments from the kept settings: none for the defaults, so a first visit
  // starts as the game does without arguments (800 x 600, Y inverted).
  function args() {
    if (started.invertY === defaults.invertY && started.size === defaults.size) return [];
    const size = started.size.split("x");
    return [size[0], size[1], "0", "60", started.invertY ? "1" : "0"];
  }

  function changed() {
    const now = { invertY: invertBox.checked, size: sizeList.value };
    keep(now);
    note.hidden = now.invertY === started.invertY && now.size === started.size;
  }
  invertBox.addEventListener("change", changed);
  sizeList.addEventListener("change", changed);
  restart.addEventListener("click", function () { location.reload(); });

  // The sound follows the game's status; a change switches it through the M control.
  const soundControl = document.getElementById("sound");
  function gameStatus() {
    if (typeof Module === "undefined" || typeof Module._cliffhop_page_status !== "function") return -1;
    try {
      return Module._cliffhop_page_status();
    } catch (notYet) {
      return -1;
    }
  }
  let switching = false;
  function showSound() {
    const status = gameStatus();
    soundBox.disabled = status < 0 || soundControl.disabled;
    if (status >= 0 && !switching) soundBox.checked = (status & 8) === 0;
    if (switching && status >= 0 && ((status & 8) === 0) === soundBox.checked) switching = false;
  }
  soundBox.addEventListener("change", function () {
    switching = true;
    soundControl.click();
  });
  setInterval(showSound, 200);
  showSound();

  return { args: args };
})();
