// The page's own controls, for touch and mouse alike. They act through the same path as the
// keyboard and the mouse: each on-screen key sends the key events the game's window listens for
// (a press and release as it is touched: the game latches the press, and a browser that hands
// on the release late cannot make it repeat), the grip sends the left button's down and up,
// and a finger dragged over the canvas sends mouse moves of one game pixel per CSS pixel, the
// mouse's own rate when it is captured, whatever size the canvas is shown at. So the console
// lines, cooldowns, the press latch and the invert-Y setting are those of the keys and the mouse.
"use strict";
window.cliffhopControls = (function () {
  const canvas = document.getElementById("canvas");
  const grip = document.getElementById("grip");
  const restart = document.getElementById("restart");
  const freeze = document.getElementById("freeze");
  const soundSwitch = document.getElementById("sound");
  const keyButtons = Array.prototype.slice.call(document.querySelectorAll("#pad button[data-key]"));
  const keyCodes = { Backspace: 8, Shift: 16, F1: 112, F2: 113, F3: 114, F4: 115, F5: 116, F6: 117, F7: 118,
    F9: 120, F10: 121, G: 71, M: 77 };
  let running = false;

  function sendKey(type, name) {
    const code = keyCodes[name];
    const event = new KeyboardEvent(type, { key: name, code: name === "Shift" ? "ShiftLeft" : name, keyCode: code,
      which: code, bubbles: true, cancelable: true });
    if (event.keyCode !== code) Object.defineProperty(event, "keyCode", { get: function () { return code; } });
    canvas.dispatchEvent(event);
  }

  // The cursor as the game's window sees it, in game pixels: while the mouse is captured it moves
  // by the mouse's movement, otherwise it is the mouse's place scaled to the canvas's own size.
  const cursor = { x: canvas.width / 2, y: canvas.height / 2 };
  function followMouse(event) {
    if (!event.isTrusted) return;
    if (document.pointerLockElement === canvas) {
      cursor.x += event.movementX || 0;
      cursor.y += event.movementY || 0;
    } else {
      const rect = canvas.getBoundingClientRect();
      cursor.x = (event.clientX - rect.left) * canvas.width / rect.width;
      cursor.y = (event.clientY - rect.top) * canvas.height / rect.height;
    }
  }
  for (const type of ["mousemove", "mousedown", "mouseup"]) canvas.addEventListener(type, followMouse, true);

  function sendMouse(type, dx, dy, buttons) {
    cursor.x += dx;
    cursor.y += dy;
    const rect = canvas.getBoundingClientRect();
    canvas.dispatchEvent(new MouseEvent(type, {
      bubbles: true, cancelable: true, view: window, button: 0, buttons: buttons,
      clientX: rect.left + cursor.x * rect.width / canvas.width,
      clientY: rect.top + cursor.y * rect.height / canvas.height,
      movementX: dx, movementY: dy }));
  }

  // Aiming: the first finger (or pen) on the canvas turns the camera as it moves. Whole pixels
  // are sent and the rest carried, so no part of a slow drag is lost.
  let aimPointer = null;
  let last = null;
  const carried = { x: 0, y: 0 };
  canvas.addEventListener("pointerdown", function (event) {
    if (event.pointerType === "mouse" || aimPointer !== null) return;
    aimPointer = event.pointerId;
    last = { x: event.clientX, y: event.clientY };
  });
  canvas.addEventListener("pointermove", function (event) {
    if (event.pointerId !== aimPointer) return;
    carried.x += event.clientX - last.x;
    carried.y += event.clientY - last.y;
    last = { x: event.clientX, y: event.clientY };
    const dx = Math.round(carried.x);
    const dy = Math.round(carried.y);
    if (dx === 0 && dy === 0) return;
    carried.x -= dx;
    carried.y -= dy;
    if (running) sendMouse("mousemove", dx, dy, grip.classList.contains("held") ? 1 : 0);
  });
  function endAim(event) {
    if (event.pointerId === aimPointer) aimPointer = null;
  }
  canvas.addEventListener("pointerup", endAim);
  canvas.addEventListener("pointercancel", endAim);

  // The browser's GLFW reads a touch on the canvas as a left button press and cannot place it:
  // touches on the canvas are the page's alone. Ending them cancels the mouse events and the click
  // a browser makes up after a tap (that click would ask for the mouse pointer). Only the end
  // needs to cancel anything, so the others stay passive and never hold a touch up.
  function ownTouch(event) {
    if (event.target !== canvas) return;
    event.stopPropagation();
    if (event.type === "touchend") event.preventDefault();
  }
  for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"]) {
    window.addEventListener(type, ownTouch, { capture: true, passive: type !== "touchend" });
  }
  window.addEventListener("touchstart", function () {
    if (!document.body.classList.contains("touch")) markTouch();
  }, { capture: true, passive: true });

  // A control held by one pointer: down on press, up on release, wherever the pointer goes.
  function holdable(button, down, up) {
    let pointer = null;
    function release(event) {
      if (event.pointerId !== pointer) return;
      pointer = null;
      button.classList.remove("held");
      up();
    }
    button.addEventListener("pointerdown", function (event) {
      if (pointer !== null || button.disabled) return;
      if (event.pointerType === "mouse" && event.button !== 0) return;
      event.preventDefault();
      pointer = event.pointerId;
      button.setPointerCapture(pointer);
      button.classList.add("held");
      down();
    });
    button.addEventListener("pointerup", release);
    button.addEventListener("pointercancel", release);
    button.addEventListener("lostpointercapture", release);
    // Enter or space on a focused control: one press and release.
    button.addEventListener("click", function (event) {
      if (event.detail === 0 && pointer === null && !button.disabled) {
        down();
        up();
      }
    });
  }

  for (const button of keyButtons) {
    const name = button.dataset.key;
    holdable(button, function () {
      sendKey("keydown", name);
      sendKey("keyup", name);
    }, function () {});
  }
  // The grip is the left mouse button: the game latches its press, so a tap shorter than a frame
  // still grips the lit handle.
  holdable(grip, function () { if (running) sendMouse("mousedown", 0, 0, 1); },
           function () { if (running) sendMouse("mouseup", 0, 0, 0); });

  function markTouch() {
    document.body.classList.add("touch");
    window.cliffhopLayout();  // the touch screen's controls change the controls' height
    const play = document.getElementById("play");
    if (play.textContent === "Click to play") play.textContent = "Tap to play";
    document.getElementById("hint").textContent =
      "Drag on the picture to aim; hold GRIP to grip the lit handle, let go to fly.";
  }
  if (navigator.maxTouchPoints > 0 || window.matchMedia("(pointer: coarse)").matches) markTouch();

  // The game's state for the controls: after a game over, restart is the next step; the freeze and
  // the sound switch show when they are on (the player frozen, the sound off).
  function showStatus() {
    if (!running || typeof Module === "undefined" || typeof Module._cliffhop_page_status !== "function") return;
    let status = 0;
    try {
      status = Module._cliffhop_page_status();
    } catch (notYet) {
      return;
    }
    restart.classList.toggle("next", (status & 1) !== 0);
    freeze.setAttribute("aria-pressed", (status & 2) !== 0 ? "true" : "false");
    soundSwitch.setAttribute("aria-pressed", (status & 8) !== 0 ? "true" : "false");
  }
  setInterval(showStatus, 200);

  function enable(on) {
    for (const button of keyButtons) button.disabled = !on;
    grip.disabled = !on;
  }
  enable(false);

  return {
    started: function () {
      running = true;
      enable(true);
    },
    ended: function () {
      running = false;
      enable(false);
      restart.classList.remove("next");
    }
  };
})();
