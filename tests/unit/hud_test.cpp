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
    EXPECT_EQ(drawn[1].text, "FPS: 59");
    EXPECT_EQ(drawn[1].y, 80.0f);
    EXPECT_EQ(drawn[2].text, "Frametime: 0.016667");
    EXPECT_EQ(drawn[2].y, 50.0f);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(drawn[2 + k].x, 120.0f);
        EXPECT_NEAR(drawn[2 + k].y, 46.1538f * k, 1e-3f);
        EXPECT_EQ(drawn[2 + k].scale, 0.43f);
    }
    EXPECT_EQ(drawn[3].text, "F10: change active effect: off, Motion Blur, Depth of Field");
    EXPECT_EQ(drawn[14].text, std::string(36, ' ') + "HELP");
    EXPECT_EQ(drawn[15].text, "Player movement is frozen");
    EXPECT_NEAR(drawn[15].x, 306.667f, 1e-3f);
    EXPECT_EQ(drawn[15].y, 450.0f);
    EXPECT_EQ(drawn[16].text, "GAME OVER");
    EXPECT_EQ(drawn[16].x, 250.0f);
    EXPECT_EQ(drawn[16].y, 300.0f);
    EXPECT_EQ(drawn[16].scale, 1.0f);
    EXPECT_EQ(drawn[17].text, "achieved distance: 1234");
    EXPECT_EQ(drawn[17].x, 200.0f);
    EXPECT_EQ(drawn[17].y, 260.0f);
    EXPECT_EQ(drawn[17].color, kResult);
    EXPECT_EQ(drawn[18].text, "press BACKSPACE to restart game");
    EXPECT_EQ(drawn[18].x, 100.0f);
    EXPECT_EQ(drawn[18].y, 220.0f);
    EXPECT_EQ(drawn[18].scale, 0.8f);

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
