// Start-up settings read from the command line, the frame clock, and the projection built from them.
// Both records are process-wide: the command line writes gAppSettings once, before the window opens;
// the frame loop advances gFrameTimer once per frame. Nothing else writes either.
#pragma once

#include <glm/mat4x4.hpp>
#include <iosfwd>

struct AppSettings {
    int windowWidth = 0;      // parseCommandLine; width of the window and the default framebuffer
    int windowHeight = 0;     // parseCommandLine
    bool fullscreen = false;  // parseCommandLine
    int refreshRate = 0;      // parseCommandLine; only a hint for the window system
    bool invertY = false;     // parseCommandLine; copied once into the camera
};

struct FrameTimer {
    double currentTime = 0.0;  // advanceFrameTimer; seconds, from glfwGetTime
    double lastTime = 0.0;     // advanceFrameTimer; time of the previous frame
    double deltaTime = 0.0;    // advanceFrameTimer; read by the scene update, controls and HUD
    double fps = 0.0;          // advanceFrameTimer; 1 / deltaTime, or 0 for a zero-length frame
};

extern AppSettings gAppSettings;
extern FrameTimer gFrameTimer;

// Reads a decimal integer as the command line does: leading blanks, optional sign, digits,
// the rest ignored; no digits reads 0; values beyond the 32-bit range saturate.
int parseIntArgument(const char* text);

// Fills the settings from argc/argv (argv[0] is the program) and prints the setting lines.
AppSettings parseCommandLine(int argc, const char* const* argv, std::ostream& out);

void printGreeting(const AppSettings& settings, std::ostream& out);

// The fixed perspective of the game: near 0.1, far 1000, tan(22.5 rad) as the half-height.
glm::mat4 makeProjection(int windowWidth, int windowHeight);

// One clock step: deltaTime from the previous time; fps stays finite for a zero-length frame.
void advanceFrameTimer(FrameTimer& timer, double now);
