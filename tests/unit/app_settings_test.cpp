// Command line, greeting, projection and frame clock.
#include "core/AppSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

// Checks the start-up helpers against fixed results: argument parsing, the greeting, the
// projection matrix and the frame clock. Each row of this type lists the arguments and everything
// parseCommandLine must produce from them, both the settings and the printed text. The helpers
// write to a stream passed in, so a string stream is enough to compare their output exactly.
struct CommandLineCase {
    std::vector<const char*> args;  // without the program name
    int width, height;
    bool fullscreen;
    int refreshRate;
    bool invertY;
    const char* output;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, ReadsTheArgumentTable) {
    const CommandLineCase& c = GetParam();
    std::vector<const char*> argv{"cliffhop"};
    // The program name comes first, as in main, so a row with two arguments reaches the parser
    // with a count of 3.
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::ostringstream out;
    const AppSettings s = parseCommandLine(static_cast<int>(argv.size()), argv.data(), out);
    EXPECT_EQ(s.windowWidth, c.width);
    EXPECT_EQ(s.windowHeight, c.height);
    EXPECT_EQ(s.fullscreen, c.fullscreen);
    EXPECT_EQ(s.refreshRate, c.refreshRate);
    EXPECT_EQ(s.invertY, c.invertY);
    EXPECT_EQ(out.str(), c.output);
}

// With no argument, one or six, the defaults hold: 800 x 600, 60, inverted Y. From two arguments
// on, the size is taken, and whatever is left out becomes 0 or false instead of the default, so
// "1024 768" gives refresh rate 0. Only the value 1 switches fullscreen or inversion on; 2 counts
// as off.
INSTANTIATE_TEST_SUITE_P(
    AllRows, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{}, 800, 600, false, 60, true, ""},
        CommandLineCase{{"1024"}, 800, 600, false, 60, true, ""},
        CommandLineCase{{"1024", "768"}, 1024, 768, false, 0, false, ""},
        CommandLineCase{{"1024", "768", "1"}, 1024, 768, true, 0, false, "going fullscreen\n"},
        CommandLineCase{{"1024", "768", "2"}, 1024, 768, false, 0, false, "window mode\n"},
        CommandLineCase{{"1024", "768", "0", "75"}, 1024, 768, false, 75, false,
                        "window mode\ntrageted framerate: 75\n"},
        CommandLineCase{{"1024", "768", "1", "30", "1"}, 1024, 768, true, 30, true,
                        "going fullscreen\ntrageted framerate: 30\ncamera Y axis will be inverted\n"},
        CommandLineCase{{"1024", "768", "0", "60", "0"}, 1024, 768, false, 60, false,
                        "window mode\ntrageted framerate: 60\n"},
        CommandLineCase{{"1024", "768", "0", "60", "2"}, 1024, 768, false, 60, false,
                        "window mode\ntrageted framerate: 60\n"},
        CommandLineCase{{"1", "2", "3", "4", "5", "6"}, 800, 600, false, 60, true, ""},
        CommandLineCase{{"abc", "600"}, 0, 600, false, 0, false, ""},
        CommandLineCase{{"99999999999", "-99999999999"}, INT_MAX, INT_MIN, false, 0, false, ""}));

// Leading blanks and one sign are accepted, and reading stops at the first character that is not a
// digit: "12abc" gives 12 and " 1 2" gives 1. Text without leading digits gives 0. Values out of
// range stop at the limit, so 2147483648 becomes INT_MAX.
TEST(ParseIntArgument, ReadsLikeTheConsoleDoes) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"42", 42},          {"  17", 17},          {"\t-5", -5},        {"+8", 8},
        {"12abc", 12},       {"abc", 0},            {"", 0},             {"-", 0},
        {" 1 2", 1},         {"2147483647", INT_MAX}, {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN},
        {"123456789012345678901234567890", INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(parseIntArgument(c.text), c.value) << '"' << c.text << '"';
}

TEST(Greeting, PrintsWelcomeAndResolution) {
    std::ostringstream out;
    AppSettings s;
    s.windowWidth = 800;
    s.windowHeight = 600;
    printGreeting(s, out);
    EXPECT_EQ(out.str(),
              "hello. welcome to cliffhop. may the firewall never catch you...\n"
              "game will start in resolution: 800x600\n");
}

// Copies the float's bytes so that two values can be compared bit for bit. Reading it through a
// cast pointer would break the aliasing rules.
uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST(Projection, MatchesTheFixedPerspective) {
    const glm::mat4 p = makeProjection(800, 600);
    EXPECT_FLOAT_EQ(p[0][0], 1.3444432f);
    EXPECT_FLOAT_EQ(p[1][1], 1.7925910f);
    // The depth entries must match exactly, where EXPECT_FLOAT_EQ would let a difference of up to
    // four units in the last place pass.
    EXPECT_EQ(bits(p[2][2]), 0xbf80068du);
    EXPECT_EQ(bits(p[3][2]), 0xbe4cd20bu);
    EXPECT_EQ(p[2][3], -1.0f);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // glm indexes column first. The entries allowed to be set are the first three of the
            // diagonal, p[2][3] and p[3][2]; p[3][3] has to be 0 in a perspective matrix.
            const bool set = (c == r && c < 3) || (c == 2 && r == 3) || (c == 3 && r == 2);
            if (!set) EXPECT_EQ(p[c][r], 0.0f) << c << "," << r;
        }
    }
    const glm::mat4 wide = makeProjection(1280, 720);
    // Only the horizontal scale follows the window's shape: 1.7925910 / (1280 / 720) is about
    // 1.00833, while the vertical scale stays as it was at 800 x 600.
    EXPECT_FLOAT_EQ(wide[0][0], 1.0083325f);
    EXPECT_FLOAT_EQ(wide[1][1], 1.7925910f);
}

// The first step runs from 1.0 to 1.25, giving 0.25 and 1 / 0.25 = 4 frames per second. The second
// call repeats the time, so the delta is 0, and fps must then be 0 instead of the infinity a plain
// division gives.
TEST(FrameTimer, AdvancesAndStaysFiniteOnAZeroFrame) {
    FrameTimer t;
    t.lastTime = 1.0;
    advanceFrameTimer(t, 1.25);
    EXPECT_DOUBLE_EQ(t.deltaTime, 0.25);
    EXPECT_DOUBLE_EQ(t.fps, 4.0);
    EXPECT_DOUBLE_EQ(t.lastTime, 1.25);
    advanceFrameTimer(t, 1.25);
    EXPECT_EQ(t.deltaTime, 0.0);
    EXPECT_EQ(t.fps, 0.0);
}

}  // namespace
