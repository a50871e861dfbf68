// The player's ghost is "ghost.txt" in the data folder. A missing file is no ghost without a
// word; any other file that does not read gets "ignored the ghost file (why): path".
#include "core/GhostFile.h"

#include "core/KeptFile.h"
#include "core/Platform.h"

#include <iostream>
#include <string>

// Chooses the ghost to race and writes a new one. load tries the player's own file, then the par
// run, and returns the source of the first that parses; readGhostFile does the reading for both.
// save writes the path as text and reports through announce, at once on failure or by way of
// persistUserData otherwise. It uses the folder that load chose, so load comes first.
GhostFile gGhostFile;

const char* const GhostFile::kParRun = "cliffhop/ghost/par-run.txt";

namespace {

const char* const kFileName = "ghost.txt";

}  // namespace

size_t GhostFile::largestFile() { return GhostPath::largestText(); }

bool readGhostFile(const std::filesystem::path& file, GhostPath& path, std::string& problem) {
    // A false return with an empty problem means the file is absent, so text left from an earlier
    // call must not survive.
    problem.clear();
    std::string text;
    switch (readRegularFile(file, GhostFile::largestFile(), text)) {
    case FileRead::Missing:
        return false;
    case FileRead::NotRegular:
    case FileRead::Failed:
        problem = "it cannot be read";
        return false;
    case FileRead::Read:
        break;
    }
    if (text.size() > GhostFile::largestFile()) {
        problem = "it is larger than " + std::to_string(GhostFile::largestFile()) + " bytes";
        return false;
    }
    return GhostPath::parse(text, path, problem);
}

GhostSource GhostFile::load(std::ostream& console, GhostPath& path, const std::filesystem::path& folder,
                            const std::filesystem::path& parRun) {
    console_ = &console;
    folder_ = folder.empty() ? keptFilesFolder() : folder;
    warned_ = false;
    // Cleared so that the caller holds an empty path, not the previous ghost, when no candidate
    // reads.
    path = GhostPath();
    struct Candidate {
        std::filesystem::path file;
        GhostSource source;
        const char* name;
    };
    const Candidate candidates[] = {{folder_.empty() ? std::filesystem::path() : folder_ / kFileName,
                                     GhostSource::OwnBest, "your best run"},
                                    {parRun, GhostSource::Par, "par run"}};
    for (const Candidate& c : candidates) {
        if (c.file.empty()) continue;
        std::string problem;
        if (readGhostFile(c.file, path, problem)) {
            console << "ghost: " << c.name << ", " << path.distance << " units" << std::endl;
            return c.source;
        }
        // A damaged file of the player's own is reported and the loop goes on to the par run; a
        // missing one moves on silently.
        if (!problem.empty()) console << "ignored the ghost file (" << problem << "): " << c.file.string() << std::endl;
    }
    return GhostSource::None;
}

void GhostFile::save(const GhostPath& path) {
    // announce uses console_ without a null test, so it has to be set before either call below.
    if (!console_) console_ = &std::cout;
    if (!keepFile(folder_, kFileName, path.toText(), beforeReplace_)) {
        announce(false, this);
        return;
    }
    persistUserData(announce, this);
}

void GhostFile::setBeforeReplace(void (*hook)()) { beforeReplace_ = hook; }

void GhostFile::announce(bool stored, void* owner) {
    // owner is the GhostFile itself, not a record allocated for the call, so nothing is freed
    // here.
    GhostFile& file = *static_cast<GhostFile*>(owner);
    if (stored) {
        *file.console_ << "ghost saved" << std::endl;
    } else if (!file.warned_) {
        file.warned_ = true;
        *file.console_ << "the ghost will not be kept: cannot write "
                       << (file.folder_.empty() ? std::string("(no data folder)") : file.folder_.string()) << std::endl;
    }
}
