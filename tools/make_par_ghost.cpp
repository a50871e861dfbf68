// Writes the par ghost, the run a first game races: the autopilot's run at 1/60 s, recorded by the
// same frame step that records a player's run. Runs without a window and repeats exactly, so the
// committed file can be checked against a new one byte for byte.
// Usage: make_par_ghost OUTPUT [frames-per-second]   (default 60; tools/make-par-ghost.sh writes
// cliffhop/ghost/par-run.txt; another rate makes another run's ghost, e.g. to see a file's size)
#include "autopilot/Autopilot.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    const double rate = argc == 3 ? std::atof(argv[2]) : 60.0;
    if (argc < 2 || argc > 3 || !(rate > 0.0)) {
        std::fprintf(stderr, "usage: make_par_ghost OUTPUT [frames-per-second]\n");
        return 2;
    }
    const AutopilotRun run = runAutopilot(1.0 / rate);
    const GhostPath& path = run.path;
    std::ofstream out(argv[1], std::ios::binary);
    out << path.toText();
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("the autopilot's run at 1/%g s: %d units in %.2f s, %zu samples, %s\n", rate, run.distance,
                path.duration(), path.samples().size(), argv[1]);
    return 0;
}
