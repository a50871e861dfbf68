// CPU cost of one game update without GL: the real level (Simulation) stepped at 60 Hz through
// the controls, every object's update, the sun and the game-over test. A run is the first 300
// frames after start (the fall from the start to the floor, or a turning camera); the game is
// rebuilt untimed between runs. `update_bench --steps N` runs N frames of the same script with
// callgrind instrumentation on only for the frames, for a load-independent instruction count.
#include "autopilot/Simulation.h"

#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define CLIFFHOP_CALLGRIND 1
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
constexpr long kFramesPerRun = 300;

// The cursor sweeps the view left and right, so the handles' targeting sees them move.
FrameInput scriptedInput(long frame, bool turning) {
    FrameInput input;
    if (turning) {
        input.moveCursor = true;
        input.cursorDx = (frame / 60) % 2 == 0 ? 4 : -4;
        input.cursorDy = (frame / 30) % 2 == 0 ? 1 : -1;
    }
    return input;
}

void runUpdates(benchmark::State& state, bool turning) {
    Simulation simulation(kFrameTime);
    for (auto _ : state) {
        if (simulation.frames() == kFramesPerRun) {
            state.PauseTiming();
            simulation.rebuild();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(simulation.step(scriptedInput(simulation.frames(), turning)));
    }
    state.SetLabel("one frame's update");
}

void BM_UpdateFalling(benchmark::State& state) { runUpdates(state, false); }
void BM_UpdateTurningCamera(benchmark::State& state) { runUpdates(state, true); }

BENCHMARK(BM_UpdateFalling);
BENCHMARK(BM_UpdateTurningCamera);

// The same frames as the turning benchmark, counted by callgrind when it runs the process
// with --instr-atstart=no; the build of the level stays outside the count.
int runCounted(long steps) {
    Simulation simulation(kFrameTime);
#ifdef CLIFFHOP_CALLGRIND
    CALLGRIND_START_INSTRUMENTATION;
#endif
    for (long i = 0; i < steps; ++i) {
        if (simulation.frames() == kFramesPerRun) {
#ifdef CLIFFHOP_CALLGRIND
            CALLGRIND_STOP_INSTRUMENTATION;
#endif
            simulation.rebuild();
#ifdef CLIFFHOP_CALLGRIND
            CALLGRIND_START_INSTRUMENTATION;
#endif
        }
        simulation.step(scriptedInput(simulation.frames(), true));
    }
#ifdef CLIFFHOP_CALLGRIND
    CALLGRIND_STOP_INSTRUMENTATION;
#endif
    std::printf("%ld updates\n", steps);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--steps") == 0) return runCounted(std::atol(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
