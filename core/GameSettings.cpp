// The file is text: the header "CliffHop settings 1" (the format's version), then one line a
// setting, "sound on" or "sound off". A newer format is left alone until the player changes a
// setting, which writes this game's format.
#include "core/GameSettings.h"

#include "core/KeptFile.h"
#include "core/Platform.h"

#include <iostream>
#include <string>

// Holds the sound choice and mirrors it to a small text file. load sets the default, then lets
// parse replace it when the whole file is well formed; setSoundOn changes the value in memory and
// rewrites the file. A failed write, found at once or through the persistUserData callback, ends
// in warnNotKept, which speaks once per load. load comes first, because it supplies the folder and
// the console.
GameSettings gGameSettings;

namespace {

const char* const kFileName = "settings.txt";
const std::string kHeader = "CliffHop settings ";
const int kVersion = 1;
// A settings file is a few bytes; reading stops after this many.
const size_t kLongestFile = 256;

// The sound setting of the text, or the reason it does not read.
bool parse(const std::string& text, bool& soundOn, std::string& problem) {
    if (text.empty()) {
        problem = "it is empty";
        return false;
    }
    if (text.size() > kLongestFile) {
        problem = "it is larger than " + std::to_string(kLongestFile) + " bytes";
        return false;
    }
    size_t pos = 0;
    std::string line;
    if (!takeLine(text, pos, line) || line.compare(0, kHeader.size(), kHeader) != 0) {
        problem = "it is not a settings file";
        return false;
    }
    // The prefix comparison above fails on a shorter line, so this start lies within the line or
    // at its end; a bare prefix gives an empty version.
    const std::string version = line.substr(kHeader.size());
    if (version != std::to_string(kVersion)) {
        // Tells a newer format from garbage: "2" is newer, while "0", "01" and "x" are not
        // settings files. The six-digit limit keeps std::stoi from overflowing.
        const bool number = !version.empty() && version.size() < 7 && version[0] != '0' &&
                            version.find_first_not_of("0123456789") == std::string::npos;
        problem = number && std::stoi(version) > kVersion
                      ? "it is in format " + version + ", newer than this game's " + std::to_string(kVersion)
                      : "it is not a settings file";
        return false;
    }
    if (!takeLine(text, pos, line)) {
        problem = "it is truncated";
        return false;
    }
    if (line != "sound on" && line != "sound off") {
        problem = "the sound is neither on nor off";
        return false;
    }
    if (pos != text.size()) {
        problem = "it has more than its lines";
        return false;
    }
    // Written only after the checks have passed, so a refused text leaves the caller's value as it
    // was.
    soundOn = line == "sound on";
    return true;
}

}  // namespace

void GameSettings::load(std::ostream& console, const std::filesystem::path& folder) {
    console_ = &console;
    folder_ = folder.empty() ? keptFilesFolder() : folder;
    soundOn_ = true;
    warned_ = false;
    if (folder_.empty()) return;
    const std::filesystem::path file = folder_ / kFileName;
    std::string text;
    std::string problem;
    switch (readRegularFile(file, kLongestFile, text)) {
    case FileRead::Missing:
        return;
    case FileRead::NotRegular:
    case FileRead::Failed:
        problem = "it cannot be read";
        break;
    case FileRead::Read:
        if (parse(text, soundOn_, problem)) return;
        break;
    }
    soundOn_ = true;
    // Reached only by a file that is present but could not be read or parsed; a missing file and a
    // good one have already returned.
    console << "ignored the settings file (" << problem << "): " << file.string() << std::endl;
}

bool GameSettings::soundOn() const { return soundOn_; }

void GameSettings::setSoundOn(bool on) {
    // Changed first, so the switch works for this run even when the file cannot be kept.
    soundOn_ = on;
    const std::string text = kHeader + std::to_string(kVersion) + "\nsound " + (on ? "on" : "off") + "\n";
    if (!keepFile(folder_, kFileName, text)) {
        warnNotKept();
        return;
    }
    // The object travels as the void pointer, so it must still exist when the callback runs.
    persistUserData(
        [](bool stored, void* owner) {
            if (!stored) static_cast<GameSettings*>(owner)->warnNotKept();
        },
        this);
}

void GameSettings::warnNotKept() {
    if (warned_) return;
    warned_ = true;
    std::ostream& console = console_ ? *console_ : std::cout;
    console << "the settings will not be kept: cannot write "
            << (folder_.empty() ? std::string("(no data folder)") : folder_.string()) << std::endl;
}
