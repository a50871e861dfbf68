// The ghost to race, kept beside the best distance: the path of the run that set the best, saved
// with the same care (a temporary file renamed over the old one). Until a player has a valid ghost
// of their own, the ghost is the game's par run from the asset tree. A file that does not read as
// a ghost is reported in one line and not used; the game plays on.
#pragma once

#include "core/GhostPath.h"

#include <filesystem>
#include <iosfwd>

enum class GhostSource { None, OwnBest, Par };

class GhostFile {
public:
    // The par run shipped with the game, relative to the folder that holds the asset tree.
    static const char* const kParRun;
    // The longest file read; more than the longest run can take.
    static size_t largestFile();

    // Reads the player's ghost from the data folder (by default the one the environment or the
    // platform names), else the par run; prints which, with the distance it reached.
    GhostSource load(std::ostream& console, GhostPath& path, const std::filesystem::path& folder = {},
                     const std::filesystem::path& parRun = kParRun);

    // Keeps a new best's run; prints "ghost saved" once the save has reached the storage.
    void save(const GhostPath& path);

    // For tests: called after the temporary file is written and before it replaces the old one.
    void setBeforeReplace(void (*hook)());

private:
    static void announce(bool stored, void* owner);

    std::ostream* console_ = nullptr;
    std::filesystem::path folder_;
    bool warned_ = false;
    void (*beforeReplace_)() = nullptr;
};

// Loaded at start-up; a new best's run is saved through it.
extern GhostFile gGhostFile;

// Reads one ghost file: true with the path, or false with the reason ("" when it is absent).
bool readGhostFile(const std::filesystem::path& file, GhostPath& path, std::string& problem);
