// The heads-up display's texts, positions, scales, colours and order, recorded without GL.
#include "GameFixture.h"

#include "app/Hud.h"
#include <glm/gtc/matrix_transform.hpp>
#include "scene/Player.h"

namespace {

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
    std::vector<Drawn> drawn;
};

const glm::vec3 kText(1.0f, 0.6f, 0.2f);
const glm::vec3 kResult(0.0f, 0.3f, 0.9f);

class Hud : public LevelTest {
protected:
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
    ASSERT_EQ(drawn.size(), 1u + 2u + 12u + 1u + 3u);
    struct Expected {
        std::string text;
        float x, y, scale;
        glm::vec3 color;
    };
    // 800 x 600: frame stats at x = 800 - 300; help lines at x = 800 / 5 - 40 and y = (600 / 13) k;
    // the frozen notice at (800 / 3 + 40, 2 * 200 + 50); the game-over screen around (400, 300).
    const float line = 600.0f / 13.0f;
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
        {"SHIFT: Pause game = freeze Player movement", 120.0f, line * 10, 0.43f, kText},
        {"BACKSPACE: Restart game", 120.0f, line * 11, 0.43f, kText},
        {std::string(36, ' ') + "HELP", 120.0f, line * 12, 0.43f, kText},
        {"Player movement is frozen", 800.0f / 3.0f + 40.0f, 450.0f, 0.5f, kText},
        {"GAME OVER", 250.0f, 300.0f, 1.0f, kText},
        {"achieved distance: 1234", 200.0f, 260.0f, 0.8f, kResult},
        {"press BACKSPACE to restart game", 100.0f, 220.0f, 0.8f, kText},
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

TEST_F(Hud, FrameRateTextStaysFinite) {
    EXPECT_EQ(fpsText(0.0), "0");
    EXPECT_EQ(fpsText(59.94), "59");
    EXPECT_EQ(fpsText(1e300), "2147483647");
}

}  // namespace
