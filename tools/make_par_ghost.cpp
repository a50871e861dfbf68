// Writes the par ghost, the run a first game races: the autopilot's run at 1/60 s, recorded by the
// same frame step that records a player's run. Runs without a window and repeats exactly, so the
// committed file can be checked against a new one byte for byte.
// Usage: make_par_ghost OUTPUT   (tools/make-par-ghost.sh writes cliffhop/ghost/par-run.txt)
#include "autopilot/Autopilot.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_par_ghost OUTPUT\n");
        return 2;
    }
    const AutopilotRun run = runAutopilot(1.0 / 60.0);
    const GhostPath& path = run.path;
    std::ofstream out(argv[1], std::ios::binary);
    out << path.toText();
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("par run: %d units in %.2f s, %zu samples, %s\n", run.distance, path.duration(),
                path.samples().size(), argv[1]);
    return 0;
}
