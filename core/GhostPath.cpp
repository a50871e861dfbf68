// Samples fall on whole multiples of kInterval, counted by index, so long runs gather no drift.
// Numbers are written with two decimals (a hundredth of a unit), which keeps a long run's file
// small and the text the same on every machine that computed the same run.
#include "core/GhostPath.h"

#include "core/BestDistance.h"
#include "core/KeptFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Records a run as evenly timed positions, replays it at a requested time and converts it to and
// from text. start places the first sample, advance adds those that fall due as the clock moves,
// and at blends between neighbours. toText and parse share one format, where a line of four
// numbers is a time and a position and a line of seven adds the grip anchor. Sample times must
// increase, because at finds its place by binary search.
const std::string kHeader = "CliffHop ghost ";
const int kVersion = 1;
// Adding 0.5 rounds the quotient, so one that comes out as 5999.9999 counts as 6000 rather than
// 5999. The extra one is the sample at time 0.
const size_t kMostSamples = static_cast<size_t>(GhostPath::kLongest / GhostPath::kInterval + 0.5) + 1;

glm::vec3 mix(const glm::vec3& a, const glm::vec3& b, double t) {
    return a + (b - a) * static_cast<float>(t);
}

bool allDigits(const std::string& text) {
    // Nine digits at most keep std::atol within a 32-bit long.
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "name N" with N a whole number no larger than most.
bool namedCount(const std::string& line, const std::string& name, long most, long& value) {
    if (line.compare(0, name.size() + 1, name + " ") != 0) return false;
    const std::string digits = line.substr(name.size() + 1);
    if (!allDigits(digits)) return false;
    value = std::atol(digits.c_str());
    return value <= most;
}

// Whitespace-separated numbers of one sample line; false when a word is not a number.
bool numbers(const std::string& line, std::vector<double>& values) {
    values.clear();
    const char* p = line.c_str();
    while (*p) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const double value = std::strtod(p, &end);
        // The number must end at a space or at the end of the line, so "1.5x" is refused.
        // std::strtod also takes "nan" and "inf", which parse turns away later.
        if (end == p || (*end != ' ' && *end != '\0')) return false;
        values.push_back(value);
        p = end;
    }
    return true;
}

}  // namespace

void GhostPath::start(const glm::vec3& position) {
    samples_.clear();
    samples_.push_back({0.0, position, false, glm::vec3(0.0f)});
    clock_ = 0.0;
    last_ = position;
    distance = 0;
}

void GhostPath::advance(double step, const glm::vec3& position, bool gripping, const glm::vec3& anchor) {
    // Nothing is recorded before start. The negated test also stops a NaN step, which step <= 0.0
    // would let through.
    if (samples_.empty() || !(step > 0.0)) return;
    const double from = clock_;
    clock_ += step;
    // One step may cross several due times or none. Going from 1.0 by a step of 0.25 with a sample
    // due at 1.1, the fraction is 0.4, so the sample lies 40% of the way from last_ to position.
    while (samples_.size() < kMostSamples) {
        const double due = static_cast<double>(samples_.size()) * kInterval;
        // The clock is a running sum and may land a hair under the due time; the tolerance takes
        // the sample now instead of a step late.
        if (due > clock_ + 1e-9) break;
        samples_.push_back({due, mix(last_, position, (due - from) / step), gripping,
                            gripping ? anchor : glm::vec3(0.0f)});
    }
    // Kept current even when no sample was due, as the next blend starts from here.
    last_ = position;
}

GhostSample GhostPath::at(double time) const {
    if (samples_.empty()) return {};
    if (!(time > samples_.front().time)) return samples_.front();
    if (time >= samples_.back().time) return samples_.back();
    // Finds the first sample later than time. The two returns above leave time strictly between
    // the first and the last sample, so later is not the end and later - 1 exists.
    const auto later = std::upper_bound(samples_.begin(), samples_.end(), time,
                                        [](double t, const GhostSample& s) { return t < s.time; });
    const GhostSample& b = *later;
    const GhostSample& a = *(later - 1);
    // Grip and anchor come from the later sample unblended, just as advance stores the grip of the
    // step that reached it.
    GhostSample s = b;
    s.time = time;
    s.position = mix(a.position, b.position, (time - a.time) / (b.time - a.time));
    return s;
}

bool GhostPath::empty() const { return samples_.empty(); }

double GhostPath::duration() const { return samples_.empty() ? 0.0 : samples_.back().time; }

const std::vector<GhostSample>& GhostPath::samples() const { return samples_; }

std::string GhostPath::toText() const {
    std::string text = kHeader + std::to_string(kVersion) + "\ndistance " + std::to_string(distance) +
                       "\nsamples " + std::to_string(samples_.size()) + "\n";
    char line[160];
    for (const GhostSample& s : samples_) {
        int n = std::snprintf(line, sizeof line, "%.2f %.2f %.2f %.2f", s.time, s.position.x, s.position.y,
                              s.position.z);
        if (s.gripping) {
            n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " %.2f %.2f %.2f", s.anchor.x,
                               s.anchor.y, s.anchor.z);
        }
        text.append(line, static_cast<size_t>(n));
        text += '\n';
    }
    return text;
}

size_t GhostPath::largestText() {
    // A header, then the longest line ("600.00" and six "-1000000.00") for every sample.
    return 64 + kMostSamples * (6 + 6 * 12 + 1);
}

bool GhostPath::parse(const std::string& text, GhostPath& path, std::string& problem) {
    auto refuse = [&problem](const std::string& why) {
        problem = why;
        return false;
    };
    if (text.empty()) return refuse("it is empty");
    size_t pos = 0;
    std::string line;
    if (!takeLine(text, pos, line)) {
        // Compares only as many characters as both have, so "CliffHop gh" and a whole header
        // without its line end both count as truncated.
        const size_t shared = std::min(text.size(), kHeader.size());
        return refuse(text.compare(0, shared, kHeader, 0, shared) == 0 ? "it is truncated" : "it is not a ghost file");
    }
    const std::string version = line.size() > kHeader.size() ? line.substr(kHeader.size()) : "";
    if (line.compare(0, kHeader.size(), kHeader) != 0 || !allDigits(version) || std::atol(version.c_str()) < 1) {
        return refuse("it is not a ghost file");
    }
    if (std::atol(version.c_str()) > kVersion) {
        return refuse("it is in format " + version + ", newer than this game's " + std::to_string(kVersion));
    }
    long distance = 0, count = 0;
    if (!takeLine(text, pos, line)) return refuse("it is truncated");
    if (!namedCount(line, "distance", BestDistance::kLargest, distance)) {
        return refuse("the distance is not one the game can reach");
    }
    if (!takeLine(text, pos, line)) return refuse("it is truncated");
    // At least one sample is required, which makes the back() calls at the end valid.
    if (!namedCount(line, "samples", static_cast<long>(kMostSamples), count) || count < 1) {
        return refuse("the sample count is not between 1 and " + std::to_string(kMostSamples));
    }
    GhostPath read;
    read.distance = static_cast<int32_t>(distance);
    std::vector<double> v;
    while (pos < text.size()) {
        const std::string number = std::to_string(read.samples_.size() + 1);
        if (!takeLine(text, pos, line)) return refuse("it is truncated");
        if (read.samples_.size() == static_cast<size_t>(count)) {
            return refuse("it holds more samples than the " + std::to_string(count) + " its header says");
        }
        if (!numbers(line, v) || (v.size() != 4 && v.size() != 7)) {
            return refuse("sample " + number + " is not a time and a position");
        }
        for (const double value : v) {
            // Tested before the range, since a NaN compares false with kFarthest and would slip
            // past.
            if (!std::isfinite(value)) return refuse("sample " + number + " is not a number");
            if (std::fabs(value) > kFarthest) {
                return refuse("sample " + number + " is farther than " + std::to_string(static_cast<long>(kFarthest)) +
                              " units");
            }
        }
        GhostSample s;
        s.time = v[0];
        s.position = glm::vec3(static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]));
        s.gripping = v.size() == 7;
        if (s.gripping) s.anchor = glm::vec3(static_cast<float>(v[4]), static_cast<float>(v[5]), static_cast<float>(v[6]));
        // The first time may be 0 or more; after that, 1.00 followed by 1.00 is refused just like
        // a step backwards.
        if (read.samples_.empty() ? s.time < 0.0 : !(s.time > read.samples_.back().time)) {
            return refuse("the times do not increase at sample " + number);
        }
        read.samples_.push_back(s);
    }
    if (read.samples_.size() != static_cast<size_t>(count)) {
        return refuse("it holds " + std::to_string(read.samples_.size()) + " samples, not the " +
                      std::to_string(count) + " its header says");
    }
    read.clock_ = read.samples_.back().time;
    read.last_ = read.samples_.back().position;
    // The caller's path changes only here, so a refused text leaves it as it was.
    path = std::move(read);
    return true;
}
