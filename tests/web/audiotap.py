# What the page plays, heard by the browser tests: a Web Audio tap the test adds to the page (before
# the game opens its sound, or after: then it finds the game's mixer node). Every node the page
# connects to an audio context's destination is also connected
# to a recorder (an AudioWorklet: it runs on the audio thread, so the game's slow frames cannot make
# it miss a block), which keeps what is heard mixed to one channel, stamped with the context's own
# clock; and the buffers the page's mixer fills are kept as filled, since on a slow machine the
# browser drops the late ones and a short sound can be lost. The page and the game are unchanged.
import base64
import os
import time
import wave

import numpy

import webpage

INSTALL = r"""
if (window.cliffhopTap) return 'already';
const tap = window.cliffhopTap = { chunks: [], mixed: [], mixedCount: 0, rate: 0, context: null, error: '' };
const worklet = `
class CliffHopTap extends AudioWorkletProcessor {
  constructor() { super(); this.buffer = new Float32Array(4096); this.used = 0; this.start = 0; }
  process(inputs) {
    const input = inputs[0];
    for (let i = 0; i < 128; ++i) {
      if (this.used === 0) this.start = currentFrame + i;
      let sum = 0;
      for (const channel of input) sum += channel[i];
      this.buffer[this.used++] = input.length ? sum / input.length : 0;
      if (this.used === this.buffer.length) {
        this.port.postMessage({ start: this.start, samples: this.buffer }, [this.buffer.buffer]);
        this.buffer = new Float32Array(4096);
        this.used = 0;
      }
    }
    return true;
  }
}
registerProcessor('cliffhop-tap', CliffHopTap);`;
const moduleUrl = URL.createObjectURL(new Blob([worklet], { type: 'application/javascript' }));
const connect = AudioNode.prototype.connect;
// Records what source sends to the context's speakers (target).
function wire(source, target) {
  const context = source.context;
  // The page's mixer fills a script processor's buffers: each is kept as filled, also one the
  // browser drops for being late (a slow frame holds up the page's thread).
  const fill = source.onaudioprocess;
  if (typeof fill === 'function') {
    source.onaudioprocess = function (event) {
      fill.call(this, event);
      const out = event.outputBuffer, mono = new Float32Array(out.length);
      for (let c = 0; c < out.numberOfChannels; ++c) {
        const data = out.getChannelData(c);
        for (let i = 0; i < out.length; ++i) mono[i] += data[i] / out.numberOfChannels;
      }
      tap.mixed.push({ start: tap.mixedCount, samples: mono });
      tap.mixedCount += mono.length;
      // Two minutes are kept, of each recording.
      while (tap.mixed[0].start < tap.mixedCount - 120 * context.sampleRate) tap.mixed.shift();
    };
  }
  tap.context = context;
  tap.rate = context.sampleRate;
  context.audioWorklet.addModule(moduleUrl).then(function () {
    const node = new AudioWorkletNode(context, 'cliffhop-tap', { numberOfInputs: 1, numberOfOutputs: 1 });
    node.port.onmessage = function (event) {
      tap.chunks.push(event.data);
      while (tap.chunks[0].start < event.data.start - 120 * context.sampleRate) tap.chunks.shift();
    };
    connect.call(source, node);
    // A node is run only while it leads to the destination; the recorder's output is silence.
    connect.call(node, target);
  }).catch(function (error) { tap.error = String(error); });
}
AudioNode.prototype.connect = function (target) {
  const result = connect.apply(this, arguments);
  if (target instanceof AudioDestinationNode && !tap.context) wire(this, target);
  return result;
};
// The page loads the game as it opens: its mixer may be connected already.
const sdl = window.Module && Module.SDL2;
const mixer = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
if (mixer) wire(mixer, mixer.context.destination);
tap.now = function () { return Math.round(tap.context.currentTime * tap.rate); };
// The recorded samples of frames [from, to) of the context's clock (or of the mixer's own
// count of samples it filled), base64 of float32; frames not recorded are zero.
tap.read = function (from, to, mixed) {
  const out = new Float32Array(to - from);
  for (const chunk of mixed ? tap.mixed : tap.chunks) {
    const a = Math.max(from, chunk.start), b = Math.min(to, chunk.start + chunk.samples.length);
    if (a < b) out.set(chunk.samples.subarray(a - chunk.start, b - chunk.start), a - from);
  }
  let text = '';
  const bytes = new Uint8Array(out.buffer);
  for (let i = 0; i < bytes.length; i += 32768) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
  return btoa(text);
};
tap.recorded = function () {
  const last = tap.chunks[tap.chunks.length - 1];
  return last ? last.start + last.samples.length : 0;
};
return 'installed';
"""


class Tap:
    """The tap in one page: install(), then read what the page played."""

    def __init__(self, page):
        self.page = page

    def install(self):
        self.page.js(INSTALL)

    def state(self):
        """The tapped context's state, its rate and the last frame recorded (or the tap's error)."""
        return self.page.js("const t = window.cliffhopTap;"
                            "if (!t || !t.context) return ['no context', 0, 0, t ? t.error : 'no tap'];"
                            "return [t.context.state, t.rate, t.recorded(), t.error];")

    def now(self):
        return self.page.js("return window.cliffhopTap.now();")

    def wait_recorded(self, until, timeout=60):
        """Waits until the recorder has passed frame until of the context's clock."""
        deadline = time.monotonic() + timeout
        while True:
            state, rate, recorded, error = self.state()
            if recorded >= until:
                return
            if time.monotonic() > deadline:
                raise AssertionError("the page's sound did not reach frame %d within %d s: the context is %r, "
                                     "%d frames recorded %s" % (until, timeout, state, recorded, error))
            time.sleep(0.2)

    def samples(self, start, end):
        """What was heard over frames [start, end) of the context's clock."""
        self.wait_recorded(end)
        return self.read(start, end, False)

    def mixed_count(self):
        """How many samples the page's mixer has filled so far."""
        return self.page.js("return window.cliffhopTap.mixedCount;")

    def mixed(self, start, end, timeout=60):
        """The page's mixer output from its sample start to end, as filled: the browser plays it
        with gaps where the page's thread was late, but the mixer's sound is all there."""
        deadline = time.monotonic() + timeout
        while self.mixed_count() < end:
            if time.monotonic() > deadline:
                raise AssertionError("the page's mixer did not fill %d samples within %d s" % (end, timeout))
            time.sleep(0.2)
        return self.read(start, end, True)

    def read(self, start, end, mixed):
        data = base64.b64decode(self.page.js("return window.cliffhopTap.read(arguments[0], arguments[1], arguments[2]);",
                                             int(start), int(end), mixed))
        return numpy.frombuffer(data, dtype=numpy.float32).astype(float)


# The least root mean square of what is heard over 3 s once the game runs: measured 0.27 to 0.30
# (peak 0.79 to 0.85) in chromium and WebKit; 0.0 with the music not started.
LEAST_RMS = 0.03


def assert_heard(test, tap, when):
    """The page's audio context runs and plays something over 3 s of its clock from now."""
    start = tap.now()
    rate = tap.state()[1]
    samples = tap.samples(start, start + 3 * rate)
    peak, rms, zeros = loudness(samples)
    print("sound %s: context %r at %d Hz, over 3 s peak %.2f, RMS %.3f, %.0f%% of the samples zero"
          % (when, tap.state()[0], rate, peak, rms, 100 * zeros))
    test.assertGreater(rms, LEAST_RMS, "the page is silent " + when)


def loudness(samples):
    """Peak, root mean square, and the share of exact zeros (blocks the page did not fill in time)."""
    return (float(numpy.abs(samples).max()), float(numpy.sqrt((samples ** 2).mean())),
            float((samples == 0).mean()))


def sound(name, rate):
    """A sound file of the game, mono, resampled to rate."""
    with wave.open(os.path.join(webpage.ROOT, "cliffhop", "sound", name)) as f:
        data = numpy.frombuffer(f.readframes(f.getnframes()), dtype=numpy.int16).reshape(-1, f.getnchannels())
        own_rate = f.getframerate()
    mono = data.mean(axis=1) / 32768.0
    times = numpy.arange(int(len(mono) * rate / own_rate)) / rate
    return numpy.interp(times, numpy.arange(len(mono)) / own_rate, mono)


def match(recording, template):
    """The template's best normalised correlation in the recording (1: the template alone, near
    0: no trace of it): (correlation, where, the template's gain there)."""
    n = len(template)
    if len(recording) < n:
        return 0.0, 0, 0.0
    size = 1 << int(numpy.ceil(numpy.log2(len(recording) + n)))
    products = numpy.fft.irfft(numpy.fft.rfft(recording, size) * numpy.conj(numpy.fft.rfft(template, size)), size)
    products = products[:len(recording) - n + 1]
    energy = numpy.concatenate(([0.0], numpy.cumsum(recording ** 2)))
    window = numpy.sqrt(numpy.maximum(energy[n:] - energy[:-n], 1e-12))
    norm = numpy.sqrt((template ** 2).sum())
    correlation = products / (window * norm)
    at = int(numpy.argmax(correlation))
    return float(correlation[at]), at, float(products[at] / norm ** 2)


# The grip sound's attack (its first 0.15 s hold nearly all of its energy) is what is looked for.
ATTACK = 0.15


def find_sound(tap, name, start, end):
    """Where the sound file's attack shows best in the page's mixer output from its sample start to
    end: (normalised correlation, seconds after start, its gain there against the file)."""
    rate = tap.state()[1]
    template = sound(name, rate)[:int(ATTACK * rate)]
    correlation, at, gain = match(tap.mixed(start, end), template)
    return correlation, at / rate, gain
