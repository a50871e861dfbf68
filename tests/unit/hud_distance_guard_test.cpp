// The running distance of the heads-up display stays a plain integer when the player's z is not
// finite or lies beyond the integer range: not a number shows 0, the rest saturate.
#include "GameFixture.h"

#include "app/Hud.h"
#include "scene/Player.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <limits>

namespace {

class FirstText : public TextSink {
public:
    void drawText(const std::string& text, float, float, float, const glm::vec3&) override {
        if (first.empty()) first = text;
    }
    TextBox measureText(const std::string&, float, float, float) override { return {}; }
    std::string first;
};

class HudDistanceGuard : public LevelTest {};

TEST_F(HudDistanceGuard, NonFiniteOrHugeZShowsAPlainNumber) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float z;
        const char* shown;
    };
    const Case cases[] = {
        {nan, "0"},
        {-nan, "0"},
        {inf, "2147483647"},
        {-inf, "2147483647"},
        {-3.0e9f, "2147483647"},
        {-2147483520.0f, "2147483520"},  // the largest float below 2^31 still shows as it is
    };
    Player* player = gWorld->player_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        // The player's position is read from its model matrix, so place it there directly.
        glm::mat4 model(1.0f);
        model[3] = glm::vec4(0.0f, 0.0f, c.z, 1.0f);
        player->setMatrices(model, glm::mat4(1.0f));
        FirstText sink;
        drawOverlay(sink);
        EXPECT_EQ(sink.first, std::string("distance travelled: ") + c.shown);
        EXPECT_EQ(std::to_string(player->distance_), c.shown);
    }
}

}  // namespace
