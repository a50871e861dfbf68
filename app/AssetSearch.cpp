// The search for the asset tree and the change into its folder. The installed data folder is
// found from the executable's own path (never from arguments or the environment) by the relative
// path from the install's binary folder to its data folder, which the build passes in.
#include "app/AssetSearch.h"

#include "core/Platform.h"

#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* const kTreeName = "cliffhop";
const char* const kMarker = "shader-files/phong.vert";

void addOnce(std::vector<fs::path>& folders, const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    for (const fs::path& known : folders) {
        if (known == normal) return;
    }
    folders.push_back(normal);
}

}  // namespace

std::vector<fs::path> assetFolderCandidates(const fs::path& workingDir, const fs::path& executable,
                                            const fs::path& exeToData) {
    std::vector<fs::path> folders;
    addOnce(folders, workingDir);
    if (executable.empty()) return folders;
    const fs::path exeFolder = executable.parent_path();
    addOnce(folders, exeFolder);
    addOnce(folders, exeFolder / exeToData);
    return folders;
}

int pickAssetFolder(const std::vector<fs::path>& folders, const std::function<bool(const fs::path&)>& holdsTree) {
    for (size_t i = 0; i < folders.size(); ++i) {
        if (holdsTree(folders[i])) return static_cast<int>(i);
    }
    return -1;
}

bool holdsAssetTree(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / kTreeName / kMarker, error);
}

std::string assetTreeNotFoundLine(const std::vector<fs::path>& folders) {
    std::string line = "ERROR: no asset tree found at";
    for (size_t i = 0; i < folders.size(); ++i) {
        line += i == 0 ? " " : ", ";
        line += (folders[i] / kTreeName).u8string();
    }
    return line;
}

void enterAssetFolder(std::ostream& out) {
    std::error_code error;
    const fs::path workingDir = fs::current_path(error);
    const std::vector<fs::path> folders =
        assetFolderCandidates(error ? fs::path(".") : workingDir, executablePath(), fs::u8path(CLIFFHOP_BIN_TO_DATA));
    const int found = pickAssetFolder(folders, holdsAssetTree);
    if (found < 0) {
        out << assetTreeNotFoundLine(folders) << std::endl;
        return;
    }
    if (found > 0) fs::current_path(folders[static_cast<size_t>(found)], error);
}
