// A run's path by game time, for racing it as a ghost: the sphere's position and, while it grips,
// the rope's anchor, sampled every kInterval seconds of game time whatever the frame rate (a
// frame's step is cut into samples along the straight line the frame moved on). At most
// kLongest seconds are kept. As text it is a header with the format's version, the run's
// distance and the sample count, then one line a sample; parse refuses anything else.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct GhostSample {
    double time = 0.0;         // seconds of game time since the run's start
    glm::vec3 position{0.0f};  // the sphere's position
    bool gripping = false;     // whether the rope was tied
    glm::vec3 anchor{0.0f};    // the rope's anchor while gripping
};

class GhostPath {
public:
    static constexpr double kInterval = 0.05;
    static constexpr double kLongest = 600.0;
    // Coordinates beyond this are no place the game can reach.
    static constexpr float kFarthest = 1000000.0f;

    // Starts a new recording at the run's first position (game time 0).
    void start(const glm::vec3& position);
    // One step of game time that ended at position: the samples due within it, by straight-line
    // interpolation from the last position. Nothing once kLongest seconds are kept.
    void advance(double step, const glm::vec3& position, bool gripping, const glm::vec3& anchor);
    // The place at a game time: interpolated between samples, the first before it, the last after.
    GhostSample at(double time) const;

    bool empty() const;
    double duration() const;
    const std::vector<GhostSample>& samples() const;
    int32_t distance = 0;  // the distance the run reached, written by whoever ends it

    std::string toText() const;
    // Reads a path written by toText; false with the reason in problem for anything else.
    static bool parse(const std::string& text, GhostPath& path, std::string& problem);
    // The largest text the longest path can take.
    static size_t largestText();

private:
    std::vector<GhostSample> samples_;
    double clock_ = 0.0;          // game time of the last step
    glm::vec3 last_{0.0f};        // the position at that time
};
