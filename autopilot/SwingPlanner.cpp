// A beam search over grip cycles. A line is a sequence of (hold, fly, grip) choices; a partial line
// is scored at the moment of its last grip by how far the player is ahead of the cube then, plus
// the energy it carries (speed and height are future distance). Lines that reach the floor, a
// wall or the cube are dead. Near the last handles the final flight after letting go is tried too,
// scored by the distance where it ends.
#include "autopilot/SwingPlanner.h"

#include "render/DirectionalLight.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Gravity as the averaged step makes it act: two thirds of 9.8.
constexpr float kEffectiveGravity = 9.8f * 2.0f / 3.0f;
constexpr double kFinalBonus = 1.0e6;
constexpr double kDead = -1.0e9;
// The cube's reported point circles its centre at this radius, at this height; the game is lost
// within 200 of that point.
constexpr float kCubeRadius = 183.85f;
constexpr float kCubeHeight = 129.0f;
constexpr float kCubeReach = 200.0f + 10.0f;  // with a safety margin
constexpr double kMaxFinalFlight = 40.0;

struct Node {
    SwingState state;
    int held = -1;
    long frame = 0;  // frames from now; the state is at the start of this frame
    double score = 0.0;
    PlanStep first;
    bool hasFirst = false;
};

struct Context {
    const PlanSituation& in;
    const PlannerSettings& settings;
    double dt;
    std::vector<double>& scratch;
};

bool lost(const Context& c, const SwingState& s, long frame) {
    const glm::vec3& p = s.position;
    if (p.y <= c.in.floorHeight || p.x > c.in.rightLimit || p.x < c.in.leftLimit) return true;
    const double t = static_cast<double>(frame) * c.dt;
    const float cubeZ = static_cast<float>(c.in.cubeCentreZ - c.in.cubeSpeed * t);
    const float dx = p.x + 1.0f;
    const float dz = p.z - (cubeZ - 1.0f);
    const float horizontal = std::sqrt(dx * dx + dz * dz);
    const float ring = horizontal - kCubeRadius;
    const float dy = p.y - kCubeHeight;
    return ring * ring + dy * dy <= kCubeReach * kCubeReach;
}

double partialScore(const Context& c, const SwingState& s, long frame) {
    const double t = static_cast<double>(frame) * c.dt;
    const double cubeZ = c.in.cubeCentreZ - c.in.cubeSpeed * t;
    const double margin = cubeZ - s.position.z;
    const glm::vec3& v = s.velocity;
    const double energy = 0.5 * (v.x * v.x + v.y * v.y + v.z * v.z) / kEffectiveGravity +
                          (s.position.y - c.in.floorHeight);
    return margin + c.settings.energyWeight * energy;
}

// What a fresh grip is worth: the best moment to let go within the next seconds of holding. A
// moment counts only if holding on would keep the player in play for a while after it, so that
// the speed of a fall into the floor is not mistaken for energy.
double holdValue(const Context& c, SwingState s, long frame) {
    const long window = static_cast<long>(c.settings.evaluationHold / c.dt);
    const long grace = static_cast<long>(c.settings.safetyHold / c.dt);
    const long start = frame;
    std::vector<double>& scores = c.scratch;
    scores.clear();
    long deathAt = -1;
    while (frame < start + window + grace) {
        SwingModel::step(s, c.dt);
        ++frame;
        if (lost(c, s, frame)) {
            deathAt = frame;
            break;
        }
        if (frame <= start + window) scores.push_back(partialScore(c, s, frame));
    }
    double best = kDead - s.position.z;
    for (size_t k = 0; k < scores.size(); ++k) {
        const long at = start + 1 + static_cast<long>(k);
        if (deathAt >= 0 && at + grace > deathAt) break;
        best = std::max(best, scores[k]);
    }
    return best;
}

// Flies without a rope until the game would be lost; the distance reached then.
double finalFlight(const Context& c, SwingState s, long frame) {
    const long limit = frame + static_cast<long>(kMaxFinalFlight / c.dt);
    while (frame < limit) {
        SwingModel::step(s, c.dt);
        ++frame;
        if (lost(c, s, frame)) break;
    }
    return -static_cast<double>(s.position.z);
}

int handlesAhead(const Context& c, float z) {
    int n = 0;
    for (const glm::vec3& h : c.in.handles) n += h.z < z ? 1 : 0;
    return n;
}

// The nearest handles (by z) that lie ahead of or just beside the player and within aiming range.
std::vector<int> candidates(const Context& c, const glm::vec3& aimFrom, int held) {
    std::vector<std::pair<float, int>> found;
    for (int i = 0; i < static_cast<int>(c.in.handles.size()); ++i) {
        const glm::vec3& h = c.in.handles[i];
        if (i == held) continue;
        if (!(c.in.gripRange >= std::fabs(h.z - aimFrom.z))) continue;
        if (h.z > aimFrom.z + 20.0f) continue;
        found.emplace_back(-h.z + aimFrom.z, i);
    }
    std::sort(found.begin(), found.end());
    std::vector<int> out;
    for (const auto& f : found) {
        if (static_cast<int>(out.size()) >= c.settings.candidates) break;
        out.push_back(f.second);
    }
    return out;
}

struct Expansion {
    std::vector<Node> children;
    Node bestFinal;
    double bestFinalScore = -std::numeric_limits<double>::infinity();
    Node bestDead;
    double bestDeadScore = -std::numeric_limits<double>::infinity();
};

void consider(Expansion& e, const Node& parent, const PlanStep& step, const SwingState& s, int held,
              long frame, double score, std::vector<Node>* into) {
    Node n;
    n.state = s;
    n.held = held;
    n.frame = frame;
    n.score = score;
    n.first = parent.hasFirst ? parent.first : step;
    n.hasFirst = true;
    if (into) {
        into->push_back(n);
    } else if (score >= kFinalBonus) {
        if (score > e.bestFinalScore) {
            e.bestFinalScore = score;
            e.bestFinal = n;
        }
    } else if (score > e.bestDeadScore) {
        e.bestDeadScore = score;
        e.bestDead = n;
    }
}

// The release choices: every frame at first, coarser further out.
bool releaseOnGrid(const Context& c, long heldFrames, double dt, bool fine) {
    const long stride = std::max(1L, std::lround((fine ? c.settings.fineStep : 0.15) / dt));
    return heldFrames % stride == 0;
}

bool flightOnGrid(long flightFrames, double dt, bool fine) {
    if (flightFrames <= (fine ? 3 : 1)) return true;
    const long stride = std::max(1L, std::lround((fine ? 0.1 : 0.25) / dt));
    return flightFrames % stride == 0;
}

void expand(const Context& c, const Node& node, bool fine, Expansion& e) {
    const double dt = c.dt;
    const long maxHold = static_cast<long>(c.settings.maxHold / dt);
    const long maxFlight = std::max(1L, static_cast<long>(c.settings.maxFlight / dt));
    SwingState hold = node.state;
    // A node that has just gripped must hold through its grip frame; the root may let go at once.
    const long firstRelease = (node.held >= 0 && node.frame > 0) ? 1 : 0;
    const long lastRelease = node.held >= 0 ? maxHold : 0;
    for (long r = 0; r <= lastRelease; ++r) {
        if (r > 0) {
            SwingModel::step(hold, dt);
            if (lost(c, hold, node.frame + r)) {
                PlanStep step{static_cast<int>(r), static_cast<int>(r) + 1, -1};
                consider(e, node, step, hold, -1, node.frame + r, kDead - hold.position.z, nullptr);
                break;
            }
        }
        if (r < firstRelease || !releaseOnGrid(c, r, dt, fine)) continue;
        SwingState flight = hold;
        SwingModel::release(flight);
        const long releaseFrame = node.frame + r;
        if (handlesAhead(c, flight.position.z) < 3) {
            const double end = finalFlight(c, flight, releaseFrame);
            PlanStep step{static_cast<int>(r), static_cast<int>(r) + 1, -1};
            consider(e, node, step, flight, -1, releaseFrame, kFinalBonus + end, nullptr);
        }
        glm::vec3 aimFrom = flight.position;
        for (long g = 1; g <= maxFlight; ++g) {
            SwingModel::step(flight, dt);
            const long gripFrame = releaseFrame + g;
            if (lost(c, flight, gripFrame)) {
                PlanStep step{static_cast<int>(r), static_cast<int>(r + g), -1};
                consider(e, node, step, flight, -1, gripFrame, kDead - flight.position.z, nullptr);
                break;
            }
            if (flightOnGrid(g, dt, fine)) {
                for (int h : candidates(c, aimFrom, node.held)) {
                    SwingState gripped = flight;
                    SwingModel::attach(gripped, c.in.handles[h]);
                    PlanStep step{static_cast<int>(r), static_cast<int>(r + g), h};
                    consider(e, node, step, gripped, h, gripFrame, holdValue(c, gripped, gripFrame), &e.children);
                }
            }
            aimFrom = flight.position;
        }
    }
}

}  // namespace

SwingPlanner::SwingPlanner(PlannerSettings settings) : settings_(settings) {}

Plan SwingPlanner::plan(const PlanSituation& situation) const {
    std::vector<double> scratch;
    const Context c{situation, settings_, situation.frameTime, scratch};
    Node root;
    root.state = situation.state;
    root.held = situation.heldHandle;

    std::vector<Node> beam{root};
    Node bestLeaf;
    double bestLeafScore = -std::numeric_limits<double>::infinity();
    Node bestFinal;
    double bestFinalScore = -std::numeric_limits<double>::infinity();
    Node bestDead;
    double bestDeadScore = -std::numeric_limits<double>::infinity();

    for (int level = 0; level < settings_.depth && !beam.empty(); ++level) {
        Expansion e;
        for (const Node& node : beam) expand(c, node, level == 0, e);
        if (e.bestFinalScore > bestFinalScore) {
            bestFinalScore = e.bestFinalScore;
            bestFinal = e.bestFinal;
        }
        if (e.bestDeadScore > bestDeadScore) {
            bestDeadScore = e.bestDeadScore;
            bestDead = e.bestDead;
        }
        std::sort(e.children.begin(), e.children.end(),
                  [](const Node& a, const Node& b) { return a.score > b.score; });
        if (static_cast<int>(e.children.size()) > settings_.beamWidth) e.children.resize(settings_.beamWidth);
        beam = std::move(e.children);
        if (!beam.empty()) {
            bestLeaf = beam.front();
            bestLeafScore = beam.front().score;
        }
    }

    // A line that reaches the final flight beats any unfinished one; among unfinished lines the
    // deepest level's best counts; a line that is lost whatever it does is the last resort.
    Plan plan;
    const Node* chosen = nullptr;
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    if (bestFinalScore > kNone) {
        chosen = &bestFinal;
        plan.score = bestFinalScore;
        plan.predictedEnd = bestFinalScore - kFinalBonus;
    } else if (bestLeafScore > kNone) {
        chosen = &bestLeaf;
        plan.score = bestLeafScore;
    } else if (bestDeadScore > kNone) {
        chosen = &bestDead;
        plan.score = bestDeadScore;
    }
    if (!chosen || !chosen->hasFirst) return Plan{};
    plan.first = chosen->first;
    plan.valid = true;
    plan.survives = plan.score > kDead * 0.5;
    return plan;
}
