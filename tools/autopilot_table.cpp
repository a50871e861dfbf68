// Prints the autopilot's figures for the level: for each fixed frame time, the distance reached,
// the handles gripped, the seconds survived and what ended the game. Runs without a window.
// Usage: autopilot_table [frames-per-second ...]   (default: 60 20)
#include "autopilot/Autopilot.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    std::vector<double> rates;
    for (int i = 1; i < argc; ++i) {
        const double rate = std::atof(argv[i]);
        if (rate > 0.0) rates.push_back(rate);
    }
    if (rates.empty()) rates = {60.0, 20.0};

    std::printf("| frame time | distance reached | handles gripped | seconds survived | game lost by |\n");
    std::printf("|---|---|---|---|---|\n");
    for (double rate : rates) {
        const AutopilotRun run = runAutopilot(1.0 / rate);
        std::printf("| 1/%g s | %d | %d | %.1f | %s |\n", rate, run.distance, run.grips, run.seconds,
                    run.cause.c_str());
        std::fflush(stdout);
    }
    return 0;
}
