// The player's kept settings (the sound switch) and the hold's frame readings, without a window:
// what each file reads as, with the line a bad one gives; the choice surviving a new run; a hold
// that began and ended between two frames, which must still keep its time out of the game.
#include "core/GameHold.h"
#include "core/GameSettings.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = makeTemporaryFolder("cliffhop-settings-");
        ASSERT_FALSE(root.empty());
        folder = root / "data";
        file = folder / "settings.txt";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root, folder, file;
};

TEST_F(GameSettingsTest, EachFileReadsAsItsSettingOrItsLine) {
    struct Case {
        const char* text;
        bool soundOn;
        const char* problem;  // empty: read without a word
    };
    const Case cases[] = {
        {"CliffHop settings 1\nsound off\n", false, ""},
        {"CliffHop settings 1\r\nsound off\r\n", false, ""},
        {"CliffHop settings 1\nsound on\n", true, ""},
        {"", true, "it is empty"},
        {"CliffHop settings 1\nsound of", true, "it is truncated"},
        {"CliffHop settings 1\n", true, "it is truncated"},
        {"CliffHop sett", true, "it is not a settings file"},
        {"CliffHop best distance 1\n120\n", true, "it is not a settings file"},
        {"CliffHop settings 2\nsound off\nmore\n", true, "it is in format 2, newer than this game's 1"},
        {"CliffHop settings x\nsound off\n", true, "it is not a settings file"},
        {"CliffHop settings 1\nsound loud\n", true, "the sound is neither on nor off"},
        {"CliffHop settings 1\nsound off\nsound on\n", true, "it has more than its lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fs::create_directories(folder);
        std::ofstream(file, std::ios::binary) << c.text;
        std::ostringstream console;
        GameSettings settings;
        settings.load(console, folder);
        EXPECT_EQ(settings.soundOn(), c.soundOn);
        const std::string line = *c.problem ? std::string("ignored the settings file (") + c.problem + "): " + file.string() + "\n" : "";
        EXPECT_EQ(console.str(), line);
    }
}

TEST_F(GameSettingsTest, NoFileIsSoundOnAndAChoiceIsKept) {
    std::ostringstream console;
    GameSettings first;
    first.load(console, folder);
    EXPECT_TRUE(first.soundOn());
    first.setSoundOn(false);
    GameSettings second;
    second.load(console, folder);
    EXPECT_FALSE(second.soundOn());
    second.setSoundOn(true);
    GameSettings third;
    third.load(console, folder);
    EXPECT_TRUE(third.soundOn());
    EXPECT_EQ(console.str(), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(GameSettingsTest, AFolderThatCannotBeWrittenIsToldOnce) {
    std::ofstream(root / "blocked") << "a file where the folder should be";
    std::ostringstream console;
    GameSettings settings;
    settings.load(console, root / "blocked");
    settings.setSoundOn(false);
    settings.setSoundOn(true);
    EXPECT_EQ(console.str(), "the settings will not be kept: cannot write " + (root / "blocked").string() + "\n");
    EXPECT_TRUE(settings.soundOn()) << "the choice holds for this run";
}

// Each step: set or clear a reason between frames, then a frame's reading.
TEST(GameHoldFrames, ReadingsOverSequences) {
    struct Step {
        int set;      // 1 holds, 0 ends, -1 leaves alone (before the frame)
        int setAgain; // a second change before the same frame
        bool held, stepless, began, ended;
    };
    const Step steps[] = {
        {-1, -1, false, false, false, false},  // playing
        {1, -1, true, true, true, false},      // held
        {-1, -1, true, true, false, false},    // still held
        {0, -1, false, true, false, true},     // the first frame after spans the last held one
        {-1, -1, false, false, false, false},  // playing again
        {1, 0, false, true, true, true},       // held and back between two frames (a hidden page)
        {-1, -1, false, false, false, false},
        {1, -1, true, true, true, false},
        {0, 1, true, true, false, false},      // free and held again between frames: no lines
        {0, -1, false, true, false, true},
    };
    GameHold hold;
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        if (s.set >= 0) hold.set(kHoldPage, s.set == 1);
        if (s.setAgain >= 0) hold.set(kHoldPage, s.setAgain == 1);
        const HoldFrame f = hold.takeFrame();
        EXPECT_EQ(f.held, s.held);
        EXPECT_EQ(f.stepless, s.stepless);
        EXPECT_EQ(f.began, s.began);
        EXPECT_EQ(f.ended, s.ended);
    }
}

TEST(GameHoldFrames, HeldWhileAnyReasonHolds) {
    GameHold hold;
    hold.set(kHoldUnfocused, true);
    hold.set(kHoldPage, true);
    hold.set(kHoldUnfocused, false);
    EXPECT_TRUE(hold.held());
    hold.set(kHoldPage, false);
    EXPECT_FALSE(hold.held());
}

}  // namespace
