// The file is two text lines: "CliffHop best distance 1" (the format's version) and the distance
// in plain decimal. A newer version is left alone until a new best replaces it.
#include "core/BestDistance.h"

#include "core/KeptFile.h"
#include "core/Platform.h"

#include <iostream>
#include <string>

// Keeps the highest distance in memory and in a small text file. load picks the folder and reads
// the starting best; record compares a finished game with it, checks the file again and writes
// through save. The console line comes last, from announce, which is called directly when the
// write fails and handed to persistUserData when it succeeds. load has to run before record, since
// without a file path a new best lives only in memory.
BestDistance gBestDistance;

namespace {

const char* const kFileName = "best-distance.txt";
const std::string kHeader = "CliffHop best distance ";
const int kVersion = 1;
// A best file is a few bytes; reading stops after this many.
const std::streamsize kLongestFile = 256;

struct Reading {
    int32_t best = 0;
    std::string problem;  // why the file was ignored; empty when it was read, or absent
};

bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

Reading parse(const std::string& text) {
    if (text.empty()) return {0, "it is empty"};
    size_t pos = 0;
    std::string header;
    if (!takeLine(text, pos, header)) {
        // A file cut short inside the header begins as the header does.
        const bool cutShort = text.size() < kHeader.size() ? kHeader.compare(0, text.size(), text) == 0
                                                           : text.compare(0, kHeader.size(), kHeader) == 0;
        return {0, cutShort ? "it is truncated" : "it is not a best distance file"};
    }
    // substr throws when its start lies past the end, so a header no longer than the prefix gives
    // an empty version, which allDigits refuses.
    const std::string version = header.size() > kHeader.size() ? header.substr(kHeader.size()) : "";
    // The order matters: std::stoi throws on text without digits and on values too large for int,
    // and six digits fit. "0" is refused, "001" reads as 1.
    if (header.compare(0, kHeader.size(), kHeader) != 0 || !allDigits(version) || version.size() > 6 ||
        std::stoi(version) < 1) {
        return {0, "it is not a best distance file"};
    }
    if (std::stoi(version) > kVersion) {
        return {0, "it is in format " + version + ", newer than this game's " + std::to_string(kVersion)};
    }
    std::string value;
    if (!takeLine(text, pos, value)) return {0, "it is truncated"};
    if (pos != text.size()) return {0, "it is not a best distance file"};
    if (!value.empty() && value[0] == '-' && allDigits(value.substr(1))) return {0, "the distance is negative"};
    if (!allDigits(value)) return {0, "the distance is not a number"};
    // Leading zeros go first so that the length check measures size: "0000500" becomes "500", and
    // "000" keeps one zero. At most seven digits, as many as 1000000 has, then reach std::stol.
    const size_t firstDigit = value.find_first_not_of('0');
    const std::string digits = firstDigit == std::string::npos ? "0" : value.substr(firstDigit);
    if (digits.size() > 7 || std::stol(digits) > BestDistance::kLargest) {
        return {0, "the distance is larger than " + std::to_string(BestDistance::kLargest)};
    }
    return {static_cast<int32_t>(std::stol(digits)), ""};
}

// What the file holds; absent is best 0 with no problem.
Reading readFile(const std::filesystem::path& file) {
    std::string text;
    switch (readRegularFile(file, static_cast<size_t>(kLongestFile), text)) {
    case FileRead::Missing:
        return {};
    case FileRead::NotRegular:
    case FileRead::Failed:
        return {0, "it cannot be read"};
    case FileRead::Read:
        break;
    }
    if (text.size() > static_cast<size_t>(kLongestFile)) return {0, "it is not a best distance file"};
    return parse(text);
}

// Allocated by record for a new best and deleted by announce, so announce must run exactly once
// for it. The distance is a copy, so the line names its own save's value even if best_ has risen
// since. owner is a plain pointer and must stay alive until then.
struct Announcement {
    BestDistance* owner;
    int32_t distance;
};

}  // namespace

int32_t BestDistance::best() const { return best_; }

void BestDistance::setBeforeReplace(void (*hook)()) { beforeReplace_ = hook; }

void BestDistance::load(std::ostream& console, const std::filesystem::path& folder) {
    console_ = &console;
    folder_ = folder.empty() ? keptFilesFolder() : folder;
    file_ = folder_.empty() ? std::filesystem::path() : folder_ / kFileName;
    best_ = 0;
    warned_ = false;
    if (file_.empty()) return;
    const Reading reading = readFile(file_);
    if (!reading.problem.empty()) {
        console << "ignored the best distance file (" << reading.problem << "): " << file_.string() << std::endl;
    }
    best_ = reading.best;
}

bool BestDistance::record(int32_t distance) {
    // A tie is not a new best: with best_ at 500, a distance of 500 returns here and 501 goes on.
    if (distance <= best_ || distance > kLargest) return false;
    // Another copy of the game may have kept a higher best since this one read the file.
    if (!file_.empty()) {
        const Reading kept = readFile(file_);
        // With 600 in the file and a distance of 550, best_ rises to 600 and nothing is written. A
        // file that does not read counts as 0, so it does not block the save.
        if (kept.best >= distance) {
            best_ = kept.best;
            return false;
        }
    }
    // Set before the save, so the best holds for this run even when the file cannot be written.
    best_ = distance;
    if (!save(distance)) {
        announce(false, new Announcement{this, distance});
        return true;
    }
    persistUserData(announce, new Announcement{this, distance});
    return true;
}

bool BestDistance::save(int32_t distance) {
    if (file_.empty()) return false;
    const std::string text = kHeader + std::to_string(kVersion) + "\n" + std::to_string(distance) + "\n";
    return keepFile(folder_, kFileName, text, beforeReplace_);
}

void BestDistance::announce(bool stored, void* pending) {
    const Announcement* announcement = static_cast<Announcement*>(pending);
    BestDistance& owner = *announcement->owner;
    std::ostream& console = owner.console_ ? *owner.console_ : std::cout;
    // Later failures skip this warning until load clears the flag, but the new best is still
    // announced below.
    if (!stored && !owner.warned_) {
        owner.warned_ = true;
        console << "the best distance will not be kept: cannot write "
                << (owner.folder_.empty() ? std::string("(no data folder)") : owner.folder_.string()) << std::endl;
    }
    console << "new best distance: " << announcement->distance << std::endl;
    delete announcement;
}
