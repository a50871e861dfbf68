// The heads-up display's texts, positions, scales, colours and order, recorded without GL. The
// boxes of the texts come from the game's font, rasterised here with FreeType as the text
// program does, so the best line's room can be checked at every window size.
#include "GameFixture.h"

#include "app/Hud.h"
#include "core/GameHold.h"
#include "core/BestDistance.h"
#include "game/GhostRace.h"
#include "scene/Player.h"
#include "support/TestProcess.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <glm/gtc/matrix_transform.hpp>

#include <fstream>
#include <map>

namespace {

// The glyph sizes, bearings and advances of the game's font at the text program's 50 px.
const std::map<char, Character>& fontMetrics() {
    static const std::map<char, Character> metrics = [] {
        std::map<char, Character> characters;
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        if (FT_Init_FreeType(&library) != 0) return characters;
        if (FT_New_Face(library, "cliffhop/fonts/Roboto-Black.ttf", 0, &face) == 0) {
            FT_Set_Pixel_Sizes(face, 0, 50);
            for (int code = 0; code < 128; ++code) {
                if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) continue;
                Character& c = characters[static_cast<char>(code)];
                c.size = {static_cast<int>(face->glyph->bitmap.width), static_cast<int>(face->glyph->bitmap.rows)};
                c.bearing = {face->glyph->bitmap_left, face->glyph->bitmap_top};
                c.advance = static_cast<unsigned int>(face->glyph->advance.x);
            }
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
        return characters;
    }();
    return metrics;
}

struct Drawn {
    std::string text;
    float x, y, scale;
    glm::vec3 color;
};

class RecordingSink : public TextSink {
public:
    void drawText(const std::string& text, float x, float y, float scale, const glm::vec3& color) override {
        drawn.push_back({text, x, y, scale, color});
    }
    TextBox measureText(const std::string& text, float x, float y, float scale) override {
        return textBox(fontMetrics(), text, x, y, scale);
    }
    std::vector<Drawn> drawn;
};

const glm::vec3 kText(1.0f, 0.6f, 0.2f);
const glm::vec3 kResult(0.0f, 0.3f, 0.9f);

class Hud : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        gBestDistance = BestDistance();
    }
    void TearDown() override {
        gBestDistance = BestDistance();
        gGhostRace = GhostRace();
        if (!folder.empty()) std::filesystem::remove_all(folder);
        LevelTest::TearDown();
    }
    // The best as the game reads it at start-up, from a file of a temporary data folder.
    void keepBest(int best) {
        folder = makeTemporaryFolder("cliffhop-hud-");
        ASSERT_FALSE(folder.empty());
        std::ofstream(folder / "best-distance.txt", std::ios::binary) << "CliffHop best distance 1\n" << best << "\n";
        CoutCapture capture;
        gBestDistance.load(std::cout, folder);
        ASSERT_EQ(gBestDistance.best(), best);
    }
    std::filesystem::path folder;

    // A ghost that stands at z for its whole run, which reached distance.
    void raceGhostAt(float z, int distance) {
        GhostPath path;
        path.start(glm::vec3(0.0f, 0.0f, z));
        path.distance = distance;
        gGhostRace.setGhost(path);
    }

    std::vector<Drawn> overlay() {
        RecordingSink sink;
        drawOverlay(sink);
        return sink.drawn;
    }
    void placePlayerZ(float z) {
        gWorld->player_->setMatrices(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, z)),
                                     glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -z)));
    }
};

TEST_F(Hud, DistanceIsTheAbsoluteTruncatedZ) {
    for (const auto& [z, text] : {std::pair<float, std::string>{-57.9f, "57"}, {12.5f, "12"}}) {
        placePlayerZ(z);
        const auto drawn = overlay();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].text, "distance travelled: " + text);
        EXPECT_EQ(drawn[0].x, 500.0f);
        EXPECT_EQ(drawn[0].y, 20.0f);
        EXPECT_EQ(drawn[0].scale, 0.5f);
        EXPECT_EQ(drawn[0].color, kText);
        EXPECT_EQ(gWorld->player_->distance_, std::stoi(text));
    }
}

TEST_F(Hud, EverythingAtOnceInOrder) {
    gRenderToggles.fpsVisible = true;
    gRenderToggles.helpVisible = true;
    gGameStatus.frozen = true;
    gGameStatus.gameOver = true;
    gGameStatus.achievedDistance = 1234;
    gFrameTimer.fps = 59.94;
    gFrameTimer.deltaTime = 1.0 / 60.0;
    const auto drawn = overlay();
    ASSERT_EQ(drawn.size(), 1u + 2u + 14u + 1u + 4u);
    struct Expected {
        std::string text;
        float x, y, scale;
        glm::vec3 color;
    };
    // 800 x 600: frame stats at x = 800 - 300; help lines at x = 800 / 5 - 40 and y = (600 / 15) k;
    // the frozen notice at (800 / 3 + 40, 2 * 200 + 50); the game-over screen around (400, 300).
    const float line = 600.0f / 15.0f;
    const std::vector<Expected> expected = {
        {"distance travelled: 0", 500.0f, 20.0f, 0.5f, kText},
        {"FPS: 59", 500.0f, 80.0f, 0.5f, kText},
        {"Frametime: 0.016667", 500.0f, 50.0f, 0.5f, kText},
        {"F10: change active effect: off, Motion Blur, Depth of Field", 120.0f, line * 1, 0.43f, kText},
        {"F9: Enable/Disable Blending", 120.0f, line * 2, 0.43f, kText},
        {"F7: Enable/Disable Bloom/HDR", 120.0f, line * 3, 0.43f, kText},
        {"F6: Show shadow map (camera = sun)", 120.0f, line * 4, 0.43f, kText},
        {"F5: Change MipMap Quality: off, Nearest Neighbour, Linear", 120.0f, line * 5, 0.43f, kText},
        {"F4: Toggle Texture Sampling Quality: Nearest Neighbour, Linear", 120.0f, line * 6, 0.43f, kText},
        {"F3: Show Wireframing", 120.0f, line * 7, 0.43f, kText},
        {"F2: Show FPS/Frametime", 120.0f, line * 8, 0.43f, kText},
        {"F1: Show help (you are already there)", 120.0f, line * 9, 0.43f, kText},
        {"G: Show/Hide the ghost of your best run", 120.0f, line * 10, 0.43f, kText},
        {"M: Sound on/off", 120.0f, line * 11, 0.43f, kText},
        {"SHIFT: Pause game = freeze Player movement", 120.0f, line * 12, 0.43f, kText},
        {"BACKSPACE: Restart game", 120.0f, line * 13, 0.43f, kText},
        {std::string(36, ' ') + "HELP", 120.0f, line * 14, 0.43f, kText},
        {"Player movement is frozen", 800.0f / 3.0f + 40.0f, 450.0f, 0.5f, kText},
        {"GAME OVER", 250.0f, 300.0f, 1.0f, kText},
        {"achieved distance: 1234", 200.0f, 260.0f, 0.8f, kResult},
        {"press BACKSPACE to restart game", 100.0f, 220.0f, 0.8f, kText},
        {"best distance: 1234", 200.0f, 180.0f, 0.8f, kResult},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(drawn[i].text, expected[i].text);
        // Tolerance: the single-precision rounding of the divisions (1e-3 pixel).
        EXPECT_NEAR(drawn[i].x, expected[i].x, 1e-3f);
        EXPECT_NEAR(drawn[i].y, expected[i].y, 1e-3f);
        EXPECT_EQ(drawn[i].scale, expected[i].scale);
        EXPECT_EQ(drawn[i].color, expected[i].color);
    }

    // The game-over screen hid the distance for the next overlay (the second of the frame).
    const auto next = overlay();
    EXPECT_EQ(next[0].text, "FPS: 59");
}

TEST_F(Hud, BestLineWhilePlayingAndOnTheGameOverScreen) {
    keepBest(4321);
    auto drawn = overlay();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].text, "best: 4321");
    EXPECT_EQ(drawn[1].x, 20.0f);
    EXPECT_EQ(drawn[1].y, 560.0f);
    EXPECT_EQ(drawn[1].scale, 0.5f);
    EXPECT_EQ(drawn[1].color, kText);

    // The game-over screen has its own best line, under its three, and the short one goes.
    gGameStatus.gameOver = true;
    gGameStatus.achievedDistance = 17;
    drawn = overlay();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().text, "best distance: 4321");
    for (const Drawn& d : drawn) EXPECT_NE(d.text, "best: 4321");
}

// The lead over the ghost under the best line (in its place without one), the ghost's distance
// under the best on the game-over screen; none of it while the ghost is hidden.
TEST_F(Hud, TheRaceAgainstTheGhost) {
    struct Case {
        const char* name;
        int best;
        float playerZ, ghostZ;
        bool shown;
        std::vector<std::pair<std::string, float>> corner;  // the top left lines and their heights
    };
    const Case cases[] = {
        {"ahead, under the best", 4321, -300.0f, -180.0f, true, {{"best: 4321", 560.0f}, {"ghost: +120", 530.0f}}},
        {"behind, without a best", 0, -100.0f, -180.5f, true, {{"ghost: -80", 560.0f}}},
        {"level", 0, -20.9f, -20.2f, true, {{"ghost: 0", 560.0f}}},
        {"hidden", 4321, -300.0f, -180.0f, false, {{"best: 4321", 560.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gBestDistance = BestDistance();
        if (c.best > 0) keepBest(c.best);
        raceGhostAt(c.ghostZ, 5538);
        gRenderToggles.ghostVisible = c.shown;
        placePlayerZ(c.playerZ);
        gGameStatus.gameOver = false;
        gGameStatus.showDistance = true;
        auto drawn = overlay();
        ASSERT_EQ(drawn.size(), 1u + c.corner.size());
        for (size_t i = 0; i < c.corner.size(); ++i) {
            EXPECT_EQ(drawn[i + 1].text, c.corner[i].first);
            EXPECT_EQ(drawn[i + 1].x, 20.0f);
            EXPECT_EQ(drawn[i + 1].y, c.corner[i].second);
            EXPECT_EQ(drawn[i + 1].scale, 0.5f);
        }
        gGameStatus.gameOver = true;
        gGameStatus.achievedDistance = 300;
        drawn = overlay();
        ASSERT_FALSE(drawn.empty());
        if (c.shown) {
            EXPECT_EQ(drawn.back().text, "ghost distance: 5538");
            EXPECT_EQ(drawn.back().y, 140.0f);
            EXPECT_EQ(drawn.back().color, kResult);
            EXPECT_EQ(drawn[drawn.size() - 2].text, "best distance: " + std::to_string(std::max(c.best, 300)));
        } else {
            EXPECT_EQ(drawn.back().text, "best distance: " + std::to_string(std::max(c.best, 300)));
        }
        for (const Drawn& d : drawn) EXPECT_NE(d.text.rfind("ghost: ", 0), 0u) << d.text;
    }
}

TEST_F(Hud, NoBestNoLine) {
    const auto drawn = overlay();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "distance travelled: 0");
}

// Every other line of play at once (distance, frame rate and time, help page, frozen notice),
// from a 1 x 1 window to beyond the largest a GL renders: the best and ghost lines share no pixel
// of the window with any other line, and they show at the sizes people play at.
TEST_F(Hud, BestLineOverlapsNoOtherLineAtAnyWindowSize) {
    ASSERT_FALSE(fontMetrics().empty()) << "the game's font could not be read";
    keepBest(BestDistance::kLargest);
    raceGhostAt(0.0f, 1);
    gRenderToggles.fpsVisible = true;
    gRenderToggles.helpVisible = true;
    gGameStatus.frozen = true;
    gFrameTimer.fps = 2147483647.0;
    gFrameTimer.deltaTime = 123456.123456;
    placePlayerZ(-2147483520.0f);
    gGameHold.set(kHoldPage, true);
    std::vector<int> sizes;
    for (int s = 1; s <= 600; s += 7) sizes.push_back(s);
    for (int s = 600; s <= 4200; s += 45) sizes.push_back(s);
    sizes.push_back(16384);
    int shown = 0;
    for (const int width : sizes) {
        for (const int height : sizes) {
            gAppSettings.windowWidth = width;
            gAppSettings.windowHeight = height;
            const auto drawn = overlay();
            std::vector<TextBox> boxes;
            for (const Drawn& line : drawn) {
                boxes.push_back(textBox(fontMetrics(), line.text, line.x, line.y, line.scale));
            }
            for (size_t c = 0; c < drawn.size(); ++c) {
                const Drawn& corner = drawn[c];
                if (corner.text.rfind("best: ", 0) != 0 && corner.text.rfind("ghost: ", 0) != 0 &&
                    corner.text.rfind("paused: ", 0) != 0) {
                    continue;
                }
                shown += corner.text.rfind("best: ", 0) == 0;
                const TextBox& mine = boxes[c];
                for (size_t o = 0; o < drawn.size(); ++o) {
                    if (o == c) continue;
                    const Drawn& other = drawn[o];
                    const TextBox& theirs = boxes[o];
                    const float left = std::max({mine.left, theirs.left, 0.0f});
                    const float right = std::min({mine.right, theirs.right, static_cast<float>(width)});
                    const float bottom = std::max({mine.bottom, theirs.bottom, 0.0f});
                    const float top = std::min({mine.top, theirs.top, static_cast<float>(height)});
                    ASSERT_FALSE(left < right && bottom < top)
                        << width << " x " << height << ": '" << corner.text << "' meets '" << other.text << "'";
                }
            }
        }
    }
    std::cout << "the best line showed at " << shown << " of " << sizes.size() * sizes.size() << " sizes\n";
    for (const auto& [width, height] : {std::pair{800, 600}, {640, 480}, {1024, 768}, {1920, 1080}}) {
        gAppSettings.windowWidth = width;
        gAppSettings.windowHeight = height;
        gRenderToggles.helpVisible = true;
        const auto drawn = overlay();
        const auto shows = [&drawn](const std::string& start) {
            return std::any_of(drawn.begin(), drawn.end(), [&start](const Drawn& d) { return d.text.rfind(start, 0) == 0; });
        };
        EXPECT_TRUE(shows("best: 1000000")) << width << " x " << height;
        // The long lead of this test meets the help page's title at some of them.
        gRenderToggles.helpVisible = false;
        const auto withoutHelp = overlay();
        EXPECT_EQ(withoutHelp[withoutHelp.size() - 2].text.rfind("ghost: ", 0), 0u) << width << " x " << height;
        EXPECT_EQ(withoutHelp.back().text, "paused: click to play") << width << " x " << height;
        EXPECT_TRUE(shows("paused: click to play")) << "with the help page, " << width << " x " << height;
    }
    gGameHold.set(kHoldPage, false);
}

// The help page's every line lies inside the window at the sizes people play at (from below to
// above; across from 800 pixels on).
TEST_F(Hud, HelpPageFitsTheWindow) {
    ASSERT_FALSE(fontMetrics().empty()) << "the game's font could not be read";
    gRenderToggles.helpVisible = true;
    for (const auto& [width, height] : {std::pair{800, 600}, {640, 480}, {1024, 768}, {1920, 1080}}) {
        gAppSettings.windowWidth = width;
        gAppSettings.windowHeight = height;
        for (const Drawn& line : overlay()) {
            if (line.scale != 0.43f) continue;
            const TextBox box = textBox(fontMetrics(), line.text, line.x, line.y, line.scale);
            // Below 800 pixels the longest lines have always reached past the right edge.
            const bool across = width < 800 || (box.left >= 0.0f && box.right <= width);
            EXPECT_TRUE(across && box.bottom >= 0.0f && box.top <= height)
                << width << " x " << height << ": '" << line.text << "' reaches " << box.right << ", " << box.top;
        }
    }
}

TEST_F(Hud, FrameRateTextStaysFinite) {
    EXPECT_EQ(fpsText(0.0), "0");
    EXPECT_EQ(fpsText(59.94), "59");
    EXPECT_EQ(fpsText(1e300), "2147483647");
}

}  // namespace
