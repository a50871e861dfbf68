// Gamepads in a page. The browser's GLFW has no gamepad state and samples the pads once a frame,
// so this script does: it polls the first pad with the standard mapping every few milliseconds
// while one is connected, keeps each button pressed since the game's last read (a press between
// two frames still counts, as the game's latch keeps a key's), and hands the game the state in
// GLFW's gamepad layout when it asks (take(), through core/Platform.cpp once a frame). The game
// maps it to its actions as it does natively. The gamepad events are this script's alone: the
// browser's GLFW would sample the pads on them and print lines of its own.
"use strict";
window.cliffhopGamepad = (function () {
  // GLFW's buttons in its order (A, B, X, Y, bumpers, back, start, guide, thumbs, pad up, right,
  // down, left), as the standard mapping numbers them.
  const STANDARD_BUTTON = [0, 1, 2, 3, 4, 5, 8, 9, 16, 10, 11, 12, 15, 13, 14];
  const LEFT_TRIGGER = 6;
  const RIGHT_TRIGGER = 7;
  const POLL_MS = 4;
  const buttons = new Uint8Array(STANDARD_BUTTON.length);
  const triggers = [-1, -1];  // the furthest each was pulled since the last read, -1 at rest
  let timer = null;

  // A page served over plain http from another machine may be refused the pads (the Gamepad API
  // asks for a secure context): it then plays without one.
  function firstPad() {
    let pads = [];
    try {
      pads = navigator.getGamepads ? navigator.getGamepads() || [] : [];
    } catch (refused) {
      return null;
    }
    for (let i = 0; i < pads.length; i++) {
      if (pads[i] && pads[i].connected && pads[i].mapping === "standard") return pads[i];
    }
    return null;
  }

  function value(pad, index) {
    const button = pad.buttons[index];
    return button ? button.value : 0;
  }

  function poll() {
    const pad = firstPad();
    if (!pad) return null;
    STANDARD_BUTTON.forEach(function (index, i) {
      if (pad.buttons[index] && pad.buttons[index].pressed) buttons[i] = 1;
    });
    triggers[0] = Math.max(triggers[0], value(pad, LEFT_TRIGGER) * 2 - 1);
    triggers[1] = Math.max(triggers[1], value(pad, RIGHT_TRIGGER) * 2 - 1);
    return pad;
  }

  function watch() {
    if (firstPad()) {
      if (timer === null) timer = setInterval(poll, POLL_MS);
    } else if (timer !== null) {
      clearInterval(timer);
      timer = null;
    }
  }
  for (const type of ["gamepadconnected", "gamepaddisconnected"]) {
    window.addEventListener(type, function (event) {
      event.stopImmediatePropagation();
      watch();
    }, true);
  }
  watch();

  return {
    // The pad's state since the last call, or null without one: its name, the axes (sticks, then
    // the triggers from -1 at rest) and the buttons held or pressed since then.
    take: function () {
      const pad = poll();
      if (!pad) return null;
      const axis = function (i) { return typeof pad.axes[i] === "number" ? pad.axes[i] : 0; };
      const state = { id: pad.id, axes: [axis(0), axis(1), axis(2), axis(3), triggers[0], triggers[1]],
        buttons: Array.from(buttons) };
      buttons.fill(0);
      triggers[0] = triggers[1] = -1;
      return state;
    }
  };
})();
