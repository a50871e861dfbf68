// Temporary files are named after the kept file, so a folder listing shows what they belong to.
#include "core/KeptFile.h"

#include "core/Platform.h"

#include <random>
#include <system_error>

std::filesystem::path keptFilesFolder() {
    const std::filesystem::path named = environmentPath("CLIFFHOP_DATA_DIR");
    return named.empty() ? userDataFolder() : named;
}

// For "a\r\nb" with pos 0 the line is "a" and pos becomes 3; the next call returns false and
// leaves pos and line as they were, since "b" has no end of line.
bool takeLine(const std::string& text, size_t& pos, std::string& line) {
    const size_t end = text.find('\n', pos);
    if (end == std::string::npos) return false;
    line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos = end + 1;
    return true;
}

bool keepFile(const std::filesystem::path& folder, const std::string& name, const std::string& bytes,
              void (*beforeReplace)()) {
    if (folder.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return false;
    std::random_device seed;
    // Made in the target's own folder, so that replaceFile only renames and has no bytes to carry
    // to another disk.
    const std::filesystem::path temporary = folder / (name + "." + std::to_string(seed() % 1000000000u) + ".tmp");
    bool saved = writeFileDurably(temporary, bytes);
    if (saved && beforeReplace) beforeReplace();
    saved = saved && replaceFile(temporary, folder / name);
    // The error_code form does not throw; a failed removal leaves the result false all the same.
    if (!saved) std::filesystem::remove(temporary, error);
    return saved;
}
