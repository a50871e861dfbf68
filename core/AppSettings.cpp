// Command-line reading: 2 to 5 positional integers; any other count keeps the defaults
// (800 x 600, window mode, 60 Hz, inverted Y). Fields a short command line leaves unset stay zero.
#include "core/AppSettings.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <ostream>

// Turns the command line into a settings record, prints what was chosen, builds the projection
// matrix from the window size and steps the frame clock. The functions work only on their
// arguments and the stream they are given, so the caller has to store the parsed settings and pass
// in the timer to advance.
AppSettings gAppSettings;
FrameTimer gFrameTimer;

int parseIntArgument(const char* text) {
    if (!text) return 0;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    long long value = 0;
    // The digits are gathered as a positive number, and the negative range reaches one further, to
    // 2147483648, which an int cannot hold. For "3000000000" the tenth digit passes 2147483647, so
    // the result stops there.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    while (std::isdigit(static_cast<unsigned char>(*text))) {
        value = value * 10 + (*text - '0');
        if (value >= limit) {
            value = limit;  // saturate; the remaining digits cannot bring it back
            break;
        }
        ++text;
    }
    return static_cast<int>(negative ? -value : value);
}

AppSettings parseCommandLine(int argc, const char* const* argv, std::ostream& out) {
    AppSettings settings;
    const int count = argc - 1;
    if (count < 2 || count > 5) {
        settings.windowWidth = 800;
        settings.windowHeight = 600;
        settings.fullscreen = false;
        settings.refreshRate = 60;
        settings.invertY = true;
        return settings;
    }
    settings.windowWidth = parseIntArgument(argv[1]);
    settings.windowHeight = parseIntArgument(argv[2]);
    if (count >= 3) {
        // Only 1 turns it on: 2, or a word that reads as 0, means window mode.
        settings.fullscreen = parseIntArgument(argv[3]) == 1;
        out << (settings.fullscreen ? "going fullscreen" : "window mode") << std::endl;
    }
    if (count >= 4) {
        settings.refreshRate = parseIntArgument(argv[4]);
        out << "trageted framerate: " << settings.refreshRate << std::endl;
    }
    if (count >= 5) {
        settings.invertY = parseIntArgument(argv[5]) == 1;
        if (settings.invertY) out << "camera Y axis will be inverted" << std::endl;
    }
    return settings;
}

void printGreeting(const AppSettings& settings, std::ostream& out) {
    out << "hello. welcome to cliffhop. may the firewall never catch you..." << "\n";
    out << "game will start in resolution: " << settings.windowWidth << "x" << settings.windowHeight << std::endl;
}

glm::mat4 makeProjection(int windowWidth, int windowHeight) {
    const float nearPlane = 0.1f;
    const float farPlane = 1000.0f;
    // Both sides are cast first, since whole-number division would turn 800 / 600 into 1 instead
    // of 1.33.
    const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    const float t = static_cast<float>(std::tan(22.5));
    glm::mat4 m(0.0f);
    m[0][0] = 1.0f / (aspect * t);
    m[1][1] = 1.0f / t;
    m[2][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    // Puts minus the view-space z into the clip w, so the divide by w shrinks distant things.
    // Together with the two depth terms, z = -0.1 lands at depth -1 and z = -1000 at depth 1.
    m[2][3] = -1.0f;
    m[3][2] = -(2.0f * farPlane * nearPlane) / (farPlane - nearPlane);
    return m;
}

void advanceFrameTimer(FrameTimer& timer, double now) {
    timer.currentTime = now;
    // Must run before lastTime is overwritten, or the step would be zero. The first call on a
    // fresh timer measures from 0.
    timer.deltaTime = timer.currentTime - timer.lastTime;
    timer.lastTime = timer.currentTime;
    timer.fps = timer.deltaTime > 0.0 ? 1.0 / timer.deltaTime : 0.0;
}
