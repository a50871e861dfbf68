#!/usr/bin/python3
# Listens to what the game mixed (raw 16-bit stereo at 44100 Hz, as SDL's disk audio driver writes
# the device the game opens) and compares it with the decoded sound files: the music's start and
# loop by normalised cross-correlation, the grip and release sounds in what is left once the music
# is taken away, each with its gain, and the music block by block after the effects are removed.
# Sample positions given on the command line are stereo frames of the output file.
import argparse
import sys
import wave

import numpy as np

RATE = 44100
SLACK = 4096     # frames: two of the mixer's buffers, between a file size read and the mix it holds
BLOCK = RATE // 4

# Tolerances. A faithful mix gives a correlation above 0.99 and gains within 2 % (the decoders of
# the test and of the game differ a little, and sums past full scale are clipped); a missing sound
# gives about 0, a sound cut by another well under 0.9.
MATCH = 0.9               # least normalised correlation of a sound heard
MUSIC_GAIN = (0.9, 1.1)   # the music plays at the engine's full volume
EFFECT_RATIO = (0.45, 0.55)   # the grip and release sounds at half the music's volume
MUSIC_FIRST = 1.0         # seconds from "game running" to the music's first sample, at most
LOOP_SHIFT = 0.15         # seconds a loop may start off the music's own length (decoder padding)


def read_wave(path):
    with wave.open(path) as w:
        assert w.getsampwidth() == 2 and w.getframerate() == RATE, path + ": not 16-bit at 44100 Hz"
        x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768
        return x.reshape(-1, w.getnchannels()).mean(axis=1)


def read_output(path):
    x = np.fromfile(path, dtype="<i2")
    x = x[: len(x) // 2 * 2].astype(np.float64) / 32768
    return x.reshape(-1, 2).mean(axis=1)


def search(x, ref, lo, hi):
    """The lag in [lo, hi] where ref best matches x, and the normalised correlation there."""
    lo, hi = max(lo, 0), min(hi, len(x) - len(ref))
    if hi < lo:
        return lo, 0.0
    seg = x[lo: hi + len(ref)]
    n = 1 << (len(seg) + len(ref)).bit_length()
    c = np.fft.irfft(np.fft.rfft(seg, n) * np.conj(np.fft.rfft(ref, n)), n)[: hi - lo + 1]
    e = np.concatenate([[0.0], np.cumsum(seg * seg)])
    win = e[len(ref): len(ref) + hi - lo + 1] - e[: hi - lo + 1]
    ncc = c / np.sqrt(np.maximum(win, 1e-12) * np.dot(ref, ref))
    k = int(np.argmax(ncc))
    return lo + k, float(ncc[k])


def gain_and_match(x, ref):
    g = np.dot(x, ref) / max(np.dot(ref, ref), 1e-12)
    ncc = np.dot(x, ref) / max(np.sqrt(np.dot(x, x) * np.dot(ref, ref)), 1e-12)
    return float(g), float(ncc)


def window(text):
    a, b = text.split(":")
    return int(a), int(b)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("output")
    p.add_argument("music")
    p.add_argument("grip")
    p.add_argument("release")
    p.add_argument("--running", type=int, required=True, help="frames written at 'game running'")
    p.add_argument("--until", type=int, required=True, help="frames written before the quit key")
    p.add_argument("--grip-at", type=window, action="append", default=[],
                   help="FIRST:LAST frames written before the press and once the grip was seen")
    p.add_argument("--release-at", type=window, action="append", default=[],
                   help="FIRST:LAST frames written before the release and once it was read")
    a = p.parse_args()

    out = read_output(a.output)[: a.until]  # the game's own end stops the music
    music, grip, release = read_wave(a.music), read_wave(a.grip), read_wave(a.release)
    failures = []

    def check(ok, what, figures):
        print(("ok: " if ok else "FAIL: ") + what + " (" + figures + ")")
        if not ok:
            failures.append(what)

    print(f"heard {len(out) / RATE:.1f} s; the music lasts {len(music) / RATE:.2f} s")

    # The music's first second, searched for from two seconds before the line to ten after.
    head = music[:RATE]
    start, ncc = search(out, head, a.running - 2 * RATE, a.running + 10 * RATE)
    late = (start - a.running) / RATE
    check(ncc >= MATCH and late <= MUSIC_FIRST,
          "the music starts within a second of 'game running'",
          f"correlation {ncc:.3f} >= {MATCH}, {late:+.3f} s after the line <= {MUSIC_FIRST} s")

    # Each loop starts again near the end of the last one: Linux's decoder (mpg123) drops the MP3's
    # encoder delay and padding as lame's does (+0.000 s seen), the Windows build's (dr_mp3) keeps
    # them (+0.073 s under Wine). The model track is the music from each start found.
    starts = [start]
    while starts[-1] + len(music) + RATE <= len(out):
        expected = starts[-1] + len(music)
        s, ncc = search(out, head, expected - RATE // 2, expected + RATE // 2)
        check(ncc >= MATCH and abs(s - expected) <= LOOP_SHIFT * RATE,
              f"the music starts again after its own length (loop {len(starts)})",
              f"correlation {ncc:.3f} >= {MATCH}, {(s - expected) / RATE:+.3f} s from its length, "
              f"within {LOOP_SHIFT} s")
        starts.append(s)
    if len(starts) < 2:
        check(False, "the recording reaches past the music's own length", f"{len(out) / RATE:.1f} s heard")
    track = np.zeros_like(out)
    for i, s in enumerate(starts):
        end = min(starts[i + 1] if i + 1 < len(starts) else len(out), s + len(music), len(out))
        track[s:end] = music[: end - s]

    # The music's gain before the first effect, which the effects are measured against.
    first = min([w[0] for w in a.grip_at + a.release_at], default=len(out))
    span = slice(start, max(start + RATE, first - SLACK))
    music_gain, _ = gain_and_match(out[span], track[span])

    # The effects in what remains once the music is taken away, each searched for from a quarter
    # second before its input to a quarter second after the frame that showed it.
    rest = out - music_gain * track
    effects = np.zeros_like(out)
    ends = []
    for name, ref, windows in (("grip", grip, a.grip_at), ("release", release, a.release_at)):
        for i, (lo, hi) in enumerate(windows, 1):
            at, _ = search(rest, ref, lo - RATE // 4, hi + RATE // 4)
            at = min(at, len(out) - len(ref))
            g, ncc = gain_and_match(rest[at: at + len(ref)], ref)
            ratio = g / music_gain
            inside = lo - SLACK <= at <= hi + SLACK
            check(ncc >= MATCH and inside and EFFECT_RATIO[0] <= ratio <= EFFECT_RATIO[1],
                  f"{name} sound {i} mixed in at its input, at half the music's volume",
                  f"correlation {ncc:.3f} >= {MATCH}, volume {ratio:.3f} of the music's in "
                  f"[{EFFECT_RATIO[0]}, {EFFECT_RATIO[1]}], {(at - lo) / RATE:+.3f} s after the input "
                  f"and {(at - hi) / RATE:+.3f} s after it was seen, within {SLACK / RATE:.3f} s")
            effects[at: at + len(ref)] += g * ref
            ends.append(at + len(ref))

    # The music block by block with the effects taken away: from its start to the first effect,
    # through the effects, and from the end of the last one to the end of the recording.
    clean = out - effects
    last = max(ends, default=start)
    spans = [("from its start to the first grip", start, first),
             ("through the grips and releases", first, last),
             ("after the grips to the end", last, len(out))]
    for what, lo, hi in spans:
        gains, nccs = [], []
        for b in range(lo, hi - BLOCK + 1, BLOCK):
            g, ncc = gain_and_match(clean[b: b + BLOCK], track[b: b + BLOCK])
            gains.append(g)
            nccs.append(ncc)
        if not gains:
            check(False, f"the music plays {what}", "no whole block of a quarter second heard")
            continue
        worst = int(np.argmin(nccs))
        ok = min(nccs) >= MATCH and MUSIC_GAIN[0] <= min(gains) and max(gains) <= MUSIC_GAIN[1]
        check(ok, f"the music plays {what}",
              f"{len(gains)} blocks of 0.25 s, least correlation {min(nccs):.3f} >= {MATCH} "
              f"(at {(lo + worst * BLOCK - start) / RATE:.2f} s of the music), gain {min(gains):.3f} "
              f"to {max(gains):.3f} within [{MUSIC_GAIN[0]}, {MUSIC_GAIN[1]}]")

    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
