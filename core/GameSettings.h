// The player's own choices that outlive a run: for now whether the sound is on. They are kept in
// "settings.txt" beside the best distance, with the same safe save; a file that does not read is
// named in one line and the defaults hold (sound on), and the game plays on.
#pragma once

#include <filesystem>
#include <iosfwd>

class GameSettings {
public:
    // Reads the settings kept in the folder (by default the one the environment or the platform
    // names); a missing file or folder gives the defaults without a word.
    void load(std::ostream& console, const std::filesystem::path& folder = {});

    bool soundOn() const;
    // Keeps the choice in the file; a failed save is told once ("the settings will not be kept").
    void setSoundOn(bool on);

private:
    void warnNotKept();

    std::ostream* console_ = nullptr;
    std::filesystem::path folder_;
    bool soundOn_ = true;
    bool warned_ = false;
};

extern GameSettings gGameSettings;  // loaded at start-up; the sound switch (M) writes it
