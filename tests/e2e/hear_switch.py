#!/usr/bin/python3
# Prints the loudness (root mean square, full scale 1) of what SDL's disk audio driver wrote
# between two stereo frame positions: hear_switch.py FILE FROM TO. Silence is 0: the game's
# sound switch sets the mixer's master volume to nothing, so what it mixes while off is exact zeros.
import sys

import numpy as np


def main():
    path, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    x = np.fromfile(path, dtype="<i2")
    x = x[: len(x) // 2 * 2].astype(np.float64).reshape(-1, 2) / 32768
    part = x[max(first, 0): min(last, len(x))]
    if len(part) == 0:
        print("nothing heard between %d and %d" % (first, last), file=sys.stderr)
        print("0")
        return 1
    print("%.6f" % float(np.sqrt(np.mean(part * part))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
