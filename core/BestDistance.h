// The best distance ever reached, kept between games and runs in one small file of the user's
// data folder (CLIFFHOP_DATA_DIR names another folder: tests point it at a temporary one). A file
// that does not read as a best is reported, counts as 0 and is replaced only by the next new best.
// A save writes a temporary file beside the old one and renames it over it, so a crash or a kill
// in the middle of a save leaves the old best; it keeps the higher of the file's best and its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>

class BestDistance {
public:
    // The largest distance the file may hold; anything above it was not reached by playing.
    static constexpr int32_t kLargest = 1000000;

    // Reads the best kept in the folder (by default the one the environment or the platform
    // names); a missing file or folder is best 0 without a word. Lines go to the console.
    void load(std::ostream& console, const std::filesystem::path& folder = {});

    int32_t best() const;

    // A finished game's distance. When it beats the best, and the file's (which another copy of
    // the game may have raised), it is saved, and "new best distance: N" is printed once the save
    // has reached the storage. True when the game set a new best, kept or not.
    bool record(int32_t distance);

    // For tests: called after the temporary file is written and before it replaces the old one.
    void setBeforeReplace(void (*hook)());

private:
    bool save(int32_t distance);
    static void announce(bool stored, void* pending);

    std::ostream* console_ = nullptr;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    int32_t best_ = 0;
    bool warned_ = false;
    void (*beforeReplace_)() = nullptr;
};

// Loaded at start-up, recorded at each game over, shown by the heads-up display.
extern BestDistance gBestDistance;
