// The ghost without a window: a recorded path read back as it was written; playback by game time
// whatever the frame times and across a freeze; every kind of bad file refused with its own line
// and the par run used instead; a save stopped before its rename keeping the old ghost; the fade
// near the camera.
#include "core/GhostFile.h"
#include "core/GhostPath.h"
#include "core/Platform.h"
#include "game/GhostRace.h"
#include "scene/Player.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

// Binary mode keeps each newline as one byte on every platform, so texts can be compared byte for
// byte. The folder must already exist, since a failed open writes nothing and reports nothing. The
// stream is a temporary, so the file is closed before the function returns.
void writeFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A file that cannot be opened gives an empty string, which shows up as a failed comparison in the
// calling test.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

float distanceBetween(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A player with no model and no camera, thrown forward and falling under gravity.
class FallingPlayer {
public:
    FallingPlayer() : player(nullptr, nullptr, "player", "") { player.velocity_ = glm::vec3(0.0f, 20.0f, -60.0f); }
    // One frame of the scene step: the player's update, then the race's.
    void step(double frameTime) {
        // Taken before the update because the race needs both ends of the frame: this place and,
        // through the player, the one after the move.
        const glm::vec3 before = player.getPosition();
        player.update(frameTime);
        gGhostRace.advance(frameTime, before, player, false);
    }
    Player player;
};

// Frame times that change from frame to frame, from a fast frame to a slow one.
const double kUneven[] = {1.0 / 60.0, 0.5, 1.0 / 7.0, 0.033, 0.21, 1.0 / 144.0, 0.4};

// The race is a global, so it is reset before and after each test, and no ghost or recording
// passes from one test to the next.
class GhostTest : public ::testing::Test {
protected:
    void SetUp() override {
        gGhostRace = GhostRace{};
        root = makeTemporaryFolder("cliffhop-ghost-");
        ASSERT_FALSE(root.empty());
        // Only names the places. A test that writes straight into the data folder has to create it
        // first, and a test without a par run simply leaves that file out.
        folder = root / "data";
        par = root / "par-run.txt";
    }
    void TearDown() override {
        gGhostRace = GhostRace{};
        fs::remove_all(root);
    }
    // A short run with a grip in its middle, as the game records it.
    static GhostPath someRun() {
        GhostPath path;
        path.start(glm::vec3(0.0f));
        for (int frame = 1; frame <= 120; ++frame) {
            const float t = static_cast<float>(frame) / 60.0f;
            // Frames 31 to 89 grip, which is from just after 0.5 s to just before 1.5 s. With 20
            // samples a second, sample 20 (1.0 s) falls inside the grip and sample 40 (2.0 s)
            // outside it.
            const bool gripping = frame > 30 && frame < 90;
            path.advance(1.0 / 60.0, glm::vec3(30.0f * t, 10.0f * std::sin(t), -150.0f * t), gripping,
                         glm::vec3(30.0f, 30.0f, -100.0f));
        }
        // Set by hand, since advancing the path is not given a distance. It matches the last z,
        // 150 * 2 s, and the "300 units" in the messages expected below comes from it.
        path.distance = 300;
        return path;
    }
    // The stream ends with this call, while a save prints to the stream its file was loaded with.
    // A test that goes on to save must therefore call load itself with a stream that lives long
    // enough.
    std::string loadPrinted(GhostFile& file, GhostPath& path, GhostSource& source) {
        std::ostringstream console;
        source = file.load(console, path, folder, par);
        return console.str();
    }

    fs::path root, folder, par;
};

TEST_F(GhostTest, ARunReadsBackAsItWasWritten) {
    const GhostPath written = someRun();
    ASSERT_EQ(written.samples().size(), 41u);  // 2 s at 20 samples a second, and the start
    GhostPath read;
    std::string problem;
    // On a refusal the parser gives its reason in problem, which the failure message prints.
    ASSERT_TRUE(GhostPath::parse(written.toText(), read, problem)) << problem;
    EXPECT_EQ(read.distance, 300);
    ASSERT_EQ(read.samples().size(), written.samples().size());
    for (size_t i = 0; i < read.samples().size(); ++i) {
        SCOPED_TRACE(i);
        const GhostSample& a = written.samples()[i];
        const GhostSample& b = read.samples()[i];
        // Tolerance: the text keeps hundredths.
        EXPECT_NEAR(a.time, b.time, 0.005);
        // Rounding to hundredths moves each axis by at most 0.005, so the point moves by at most
        // 0.005 * sqrt(3), about 0.0087, which is under the limit.
        EXPECT_LE(distanceBetween(a.position, b.position), 0.01f);
        EXPECT_EQ(a.gripping, b.gripping);
        // A row has seven numbers with a grip and four without, so an anchor is only there to
        // compare on gripping samples.
        if (a.gripping) EXPECT_LE(distanceBetween(a.anchor, b.anchor), 0.01f);
    }
    // Writing the parsed run again must give the same text: rounding happens once and does not
    // drift with each load and save.
    EXPECT_EQ(read.toText(), written.toText());
    EXPECT_TRUE(written.samples()[20].gripping);
    EXPECT_FALSE(written.samples()[40].gripping);
}

// The ghost is where the recorded player was at the same game time, however both games' frames
// fell; time frozen counts in neither.
TEST_F(GhostTest, PlaybackFollowsGameTimeNotFrames) {
    struct Case {
        const char* name;
        double recordFrame;  // 0: the uneven frame times
        // Here too 0 picks the uneven frame times.
        double playFrame;
    };
    const Case cases[] = {
        {"recorded at 60 a second, played at 2", 1.0 / 60.0, 0.5},
        {"recorded at 2 a second, played at 60", 0.5, 1.0 / 60.0},
        {"recorded at uneven frame times, played at 60", 0.0, 1.0 / 60.0},
        {"recorded at 60 a second, played at uneven frame times", 1.0 / 60.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gGhostRace = GhostRace{};
        // The run, with the player's place at the end of every frame by game time, and a freeze
        // of many frames in its middle.
        FallingPlayer recorded;
        // Pairs of game time and position, beginning with the start place before any frame, so the
        // first frame also has an interval to interpolate in.
        std::vector<std::pair<double, glm::vec3>> truth{{0.0, recorded.player.getPosition()}};
        double time = 0.0;
        for (int frame = 0; time < 6.0; ++frame) {
            const double step = c.recordFrame > 0.0 ? c.recordFrame : kUneven[frame % 7];
            // Time stands still in a frozen frame, so each one adds an entry to truth with the
            // same time as the entry before it. The search below has to step over these.
            recorded.player.movementEnabled_ = !(frame >= 20 && frame < 30);
            recorded.step(step);
            if (recorded.player.movementEnabled_) time += step;
            truth.emplace_back(time, recorded.player.getPosition());
        }
        // The tolerance covers only the rounding of several hundred additions; a single frozen
        // frame counted by mistake would be millions of times larger.
        EXPECT_NEAR(gGhostRace.gameTime(), time, 1e-9) << "frozen frames counted as game time";
        // A copy, taken before the restart below empties the recording.
        GhostPath run = gGhostRace.recording();
        run.distance = 1;

        gGhostRace.setGhost(run);
        // The race clock stands at about 6 s after the recording. The restart puts it back to 0 so
        // that the ghost sets off together with the new player.
        gGhostRace.restart();
        FallingPlayer racing;
        double playTime = 0.0;
        float worst = 0.0f;
        for (int frame = 0; playTime < 6.0; ++frame) {
            const double step = c.playFrame > 0.0 ? c.playFrame : kUneven[frame % 7];
            // Frames 3, 8, 13 and so on are frozen, at other moments than in the recording, so the
            // two freezes cannot cancel out.
            racing.player.movementEnabled_ = frame % 5 != 3;  // freezes here and there
            const glm::vec3 before = gGhostRace.ghostNow().position;
            racing.step(step);
            if (!racing.player.movementEnabled_) {
                // Exact equality, because a frozen frame must not move the ghost at all. Skipping
                // the rest keeps playTime at game time.
                EXPECT_EQ(gGhostRace.ghostNow().position, before) << "the ghost moved while frozen";
                continue;
            }
            playTime += step;
            // The recorded place at this game time, between the two frame ends around it.
            for (size_t k = 1; k < truth.size(); ++k) {
                // Finds the first entry at or after playTime. The 1e-9 lets sums that differ only
                // by rounding meet, and intervals of zero length are skipped because the next line
                // divides by their length. Recorded at 60 a second, a playTime of 0.5 ends at
                // entry 40: 30 moving frames and the 10 frozen ones. A playTime past the last
                // entry finds no interval and is not compared.
                if (truth[k].first < playTime - 1e-9 || truth[k].first == truth[k - 1].first) continue;
                const double s = (playTime - truth[k - 1].first) / (truth[k].first - truth[k - 1].first);
                const glm::vec3 expected = truth[k - 1].second + (truth[k].second - truth[k - 1].second) * static_cast<float>(s);
                worst = std::max(worst, distanceBetween(gGhostRace.ghostNow().position, expected));
                break;
            }
        }
        // Within 1 unit of the recorded path at every game time played.
        EXPECT_LT(worst, 1.0f);
    }
}

TEST_F(GhostTest, TheGhostStaysWhereItsRunEnded) {
    GhostPath run = someRun();
    gGhostRace.setGhost(run);
    FallingPlayer racing;
    // 300 frames are 5 s, well past the 2 s of the run. The ghost must rest exactly on the last
    // sample, neither carried on along its path nor started over.
    for (int frame = 0; frame < 300; ++frame) racing.step(1.0 / 60.0);
    EXPECT_EQ(gGhostRace.ghostNow().position, run.samples().back().position);
}

TEST_F(GhostTest, ANewBestsRunIsTheGhostFromTheNextRestart) {
    gGhostRace.setGhost(someRun());
    FallingPlayer player;
    for (int frame = 0; frame < 30; ++frame) player.step(0.1);
    // Keeping a run hands back the recording with its distance, but the ghost being raced stays
    // until the restart, so it does not change in the middle of a race.
    const GhostPath kept = gGhostRace.keepRun(777);
    EXPECT_EQ(kept.distance, 777);
    // 30 frames of 0.1 s make 3 s, which is 60 samples and the start. Each frame is longer than
    // the 0.05 s between samples and so has to add two of them.
    EXPECT_EQ(kept.samples().size(), 61u);
    EXPECT_EQ(gGhostRace.ghost().distance, 300) << "the ghost changed before the restart";
    gGhostRace.restart();
    EXPECT_EQ(gGhostRace.ghost().distance, 777);
    EXPECT_EQ(gGhostRace.gameTime(), 0.0);
    EXPECT_TRUE(gGhostRace.recording().empty());
}

TEST_F(GhostTest, TheRecordingStopsAtItsLongest) {
    GhostPath path;
    path.start(glm::vec3(0.0f));
    // The reader accepts at most 12001 samples, which at 20 a second span 600 s, so 700 frames of
    // 1 s run past the end of the recording.
    for (int frame = 0; frame < 700; ++frame) path.advance(1.0, glm::vec3(0.0f, 0.0f, -static_cast<float>(frame)), false, {});
    EXPECT_NEAR(path.duration(), GhostPath::kLongest, 1e-6);
    // The longest run must fit the size limit and be accepted by the parser, or the game could
    // write a ghost that it then refuses to read.
    EXPECT_LE(path.toText().size(), GhostPath::largestText());
    GhostPath read;
    std::string problem;
    EXPECT_TRUE(GhostPath::parse(path.toText(), read, problem)) << problem;
}

struct BadFile {
    const char* name;
    // The exact bytes of the file, and below them the reason expected between the brackets of the
    // console line.
    std::string text;
    std::string problem;
};

TEST_F(GhostTest, AFileThatDoesNotReadIsNamedAndTheParRunTakesItsPlace) {
    const std::string header = "CliffHop ghost 1\ndistance 120\n";
    // Serves twice: cut short it is one of the bad files, and whole it is the par run, with its
    // 120 units and two samples. The second row has a grip and so carries an anchor.
    const std::string good = header + "samples 2\n0.00 0.00 0.00 0.00\n0.05 0.00 -0.01 -1.00 30.00 30.00 -100.00\n";
    // Samples are counted from 1 in the reasons. The cut in a sample removes "0.00" and the
    // newline, so the row still holds seven readable numbers, with -10 in place of -100, and only
    // the missing newline gives it away. The oversized file begins with a valid run, so its size
    // alone is what refuses it.
    const BadFile cases[] = {
        {"empty", "", "it is empty"},
        {"cut in the header", "CliffHop gho", "it is truncated"},
        {"cut in a sample", good.substr(0, good.size() - 5), "it is truncated"},
        {"cut after a sample", header + "samples 3\n0.00 0.00 0.00 0.00\n", "it holds 1 samples, not the 3 its header says"},
        {"more samples than its header says", header + "samples 1\n0.00 0 0 0\n0.05 0 0 0\n",
         "it holds more samples than the 1 its header says"},
        {"a newer format", "CliffHop ghost 2\ndistance 1\nsamples 1\n0 0 0 0\n",
         "it is in format 2, newer than this game's 1"},
        {"another file", "CliffHop best distance 1\n500\n", "it is not a ghost file"},
        {"no distance", "CliffHop ghost 1\nsamples 1\n0 0 0 0\n", "the distance is not one the game can reach"},
        {"a distance beyond the largest", "CliffHop ghost 1\ndistance 1000001\nsamples 1\n0 0 0 0\n",
         "the distance is not one the game can reach"},
        {"no samples", header + "samples 0\n", "the sample count is not between 1 and 12001"},
        {"times that stand still", header + "samples 2\n0.00 0 0 0\n0.00 0 0 -1\n", "the times do not increase at sample 2"},
        {"times that go back", header + "samples 3\n0 0 0 0\n1 0 0 0\n0.5 0 0 0\n", "the times do not increase at sample 3"},
        {"a position that is not a number", header + "samples 2\n0 0 0 0\n0.05 nan 0 0\n", "sample 2 is not a number"},
        {"an infinite anchor", header + "samples 1\n0 0 0 0 1 inf 1\n", "sample 1 is not a number"},
        {"a far-away position", header + "samples 1\n0 0 0 -1000001\n", "sample 1 is farther than 1000000 units"},
        {"a word", header + "samples 1\n0 0 zero 0\n", "sample 1 is not a time and a position"},
        {"five numbers", header + "samples 1\n0 0 0 0 5\n", "sample 1 is not a time and a position"},
        {"too large", header + "samples 1\n0 0 0 0\n" + std::string(GhostFile::largestFile(), '\n'),
         "it is larger than " + std::to_string(GhostFile::largestFile()) + " bytes"},
    };
    writeFile(par, good);
    fs::create_directories(folder);
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(folder / "ghost.txt", c.text);
        GhostFile file;
        GhostPath path;
        GhostSource source = GhostSource::None;
        // The whole output is compared, so each bad file must give exactly one line of refusal,
        // followed by the line of the run used instead.
        EXPECT_EQ(loadPrinted(file, path, source), "ignored the ghost file (" + c.problem + "): " +
                                                         (folder / "ghost.txt").string() +
                                                         "\nghost: par run, 120 units\n");
        EXPECT_EQ(source, GhostSource::Par);
        // Two samples are those of the par run; nothing read from the bad file before its refusal
        // may remain in the path.
        EXPECT_EQ(path.samples().size(), 2u);
    }
}

TEST_F(GhostTest, WhatIsNotARegularFileIsNotOpened) {
    struct Place {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture. They return nothing, as
        // ASSERT_EQ needs, and a failed one leaves only the lambda, not the test.
        void (*make)(const fs::path& file);
    };
    const Place places[] = {
        {"a folder", [](const fs::path& file) { fs::create_directories(file); }},
#ifndef _WIN32
        {"a named pipe, which would wait for a writer", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        {"a device that never ends", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
#endif
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        // Clears the place made by the previous case. For a symbolic link this removes the link,
        // not the device it points to.
        fs::remove_all(folder);
        fs::create_directories(folder);
        p.make(folder / "ghost.txt");
        GhostFile file;
        GhostPath path;
        GhostSource source = GhostSource::None;
        // No par run is written in this test, so the refusal is the only line and no ghost is
        // loaded. Opening the pipe would hang the test here rather than fail it.
        EXPECT_EQ(loadPrinted(file, path, source),
                  "ignored the ghost file (it cannot be read): " + (folder / "ghost.txt").string() + "\n");
        EXPECT_EQ(source, GhostSource::None);
        EXPECT_TRUE(path.empty());
    }
}

TEST_F(GhostTest, YourBestRunBeforeTheParRunAndNothingWithoutEither) {
    GhostFile file;
    GhostPath path;
    // Starts as the wrong answer, so None below has to come from the load. A ghost file that does
    // not exist is no error and prints nothing.
    GhostSource source = GhostSource::Par;
    EXPECT_EQ(loadPrinted(file, path, source), "");
    EXPECT_EQ(source, GhostSource::None);
    EXPECT_TRUE(path.empty());

    writeFile(par, someRun().toText());
    EXPECT_EQ(loadPrinted(file, path, source), "ghost: par run, 300 units\n");
    EXPECT_EQ(source, GhostSource::Par);

    // A run saved as a new best is the player's own ghost from the next start on, whatever the
    // best file says: its line names the distance the run reached.
    GhostPath own = someRun();
    own.distance = 4321;
    std::ostringstream console;
    // Loaded again with a stream that outlives the save, whose message is expected in it.
    file.load(console, path, folder, par);
    // The data folder does not exist yet at this point, so the save has to create it.
    file.save(own);
    EXPECT_EQ(console.str(), "ghost: par run, 300 units\nghost saved\n");
    EXPECT_EQ(contents(folder / "ghost.txt"), own.toText());
    // The temporary file of the save must be gone once the rename is done.
    for (const auto& entry : fs::directory_iterator(folder)) EXPECT_EQ(entry.path().filename(), "ghost.txt");
    EXPECT_EQ(loadPrinted(file, path, source), "ghost: your best run, 4321 units\n");
    EXPECT_EQ(source, GhostSource::OwnBest);
}

TEST_F(GhostTest, ASaveThatCannotBeWrittenSaysSoOnce) {
    writeFile(root / "plain-file", "x");
    // A folder cannot be made beneath a plain file, so the save fails whatever rights the user
    // running the test has.
    folder = root / "plain-file" / "data";
    GhostFile file;
    GhostPath path;
    std::ostringstream console;
    file.load(console, path, folder, par);
    file.save(someRun());
    // The second failure must stay silent, or the same message would come back with every new
    // best.
    file.save(someRun());
    EXPECT_EQ(console.str(), "the ghost will not be kept: cannot write " + folder.string() + "\n");
}

// Run by the next test as a process of its own: a save that dies between writing its temporary
// file and the rename, as a crash or a kill would stop it there.
TEST(GhostChild, DISABLED_DiesBeforeTheRename) {
    GhostFile file;
    GhostPath path;
    // No folder is given, so the ghost comes from the one the parent test names in
    // CLIFFHOP_DATA_DIR. Printing to std::cout lets the parent read the messages.
    file.load(std::cout, path, {}, "no-par-run.txt");
    file.setBeforeReplace([] {
        // std::endl flushes, which matters because _Exit does not: without it the parent might not
        // see this line.
        std::cout << "child stops" << std::endl;
        // Leaves without running destructors or exit handlers, so nothing gets to tidy up or
        // finish the save. The code 7 tells this stop from an ordinary test result of 0 or 1.
        std::_Exit(7);
    });
    GhostPath longer = path;
    // Makes the new text differ from the old, 1200 units against 300, so a replaced file would be
    // noticed.
    longer.distance = path.distance + 900;
    file.save(longer);
    // Reached only if the save did not call the hook; the parent then misses both "child stops"
    // and the exit code 7.
    std::cout << "child saved" << std::endl;
}

TEST_F(GhostTest, ASaveStoppedBeforeTheRenameKeepsTheOldGhost) {
    fs::create_directories(folder);
    const std::string old = someRun().toText();
    writeFile(folder / "ghost.txt", old);
    setEnvironmentVariable("CLIFFHOP_DATA_DIR", folder.string());
    const ChildResult child =
        runTestBinary("--gtest_also_run_disabled_tests --gtest_filter=GhostChild.DISABLED_DiesBeforeTheRename");
    // Cleared before the first ASSERT, which could leave the test early and let later tests see
    // this folder.
    setEnvironmentVariable("CLIFFHOP_DATA_DIR", "");
    ASSERT_TRUE(child.started);
    // Searched for rather than compared whole, because the test framework prints lines of its own
    // around it.
    EXPECT_NE(child.output.find("ghost: your best run, 300 units\nchild stops\n"), std::string::npos) << child.output;
    EXPECT_EQ(child.exitCode, 7) << child.output;
    EXPECT_EQ(contents(folder / "ghost.txt"), old);
    GhostFile file;
    GhostPath path;
    GhostSource source = GhostSource::None;
    // Whatever the stopped save left in the folder must not disturb the next start.
    EXPECT_EQ(loadPrinted(file, path, source), "ghost: your best run, 300 units\n");
}

TEST(GhostOpacity, FadesOutNearTheCamera) {
    const float far = ghostOpacity(100.0f);
    EXPECT_GT(far, 0.2f);
    EXPECT_LT(far, 0.8f) << "a ghost should let the scene show through";
    EXPECT_EQ(ghostOpacity(0.0f), 0.0f);
    // The ghost is fully invisible for some way in front of the camera, not only at distance 0.
    EXPECT_EQ(ghostOpacity(2.0f), 0.0f);
    // Every ordered comparison with a NaN is false, so a distance that is not a number could slip
    // past a plain limit check; it must hide the ghost.
    EXPECT_EQ(ghostOpacity(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    float last = 0.0f;
    // Steps of 0.5 are exact in binary, so the loop really reaches 40.
    for (float d = 0.0f; d <= 40.0f; d += 0.5f) {
        // Equal neighbours are allowed because the curve is flat at both ends: 0 up to at least 2
        // units, and its full value by 40, as the last check shows.
        EXPECT_GE(ghostOpacity(d), last) << d;
        last = ghostOpacity(d);
    }
    EXPECT_EQ(ghostOpacity(40.0f), far);
}

}  // namespace
