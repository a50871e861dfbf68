// Where the asset tree "cliffhop/" is found: below the working directory first, then beside the
// executable (a build tree or an unpacked zip), then in the data folder installed with it. Every
// asset path is relative to the folder that holds the tree, so start-up makes that folder the
// working directory once, before any asset is read. A folder holds a tree only when its
// "cliffhop/" has the marker file; a folder of that name alone (or the Linux binary) is not one.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// The folders that may hold "cliffhop/", in the order they are tried, without repeats. An empty
// executable path (unknown) leaves only the working directory. exeToData is relative to the
// executable's folder (or absolute).
std::vector<std::filesystem::path> assetFolderCandidates(const std::filesystem::path& workingDir,
                                                         const std::filesystem::path& executable,
                                                         const std::filesystem::path& exeToData);

// Index of the first folder the test accepts, or -1 when none does.
int pickAssetFolder(const std::vector<std::filesystem::path>& folders,
                    const std::function<bool(const std::filesystem::path&)>& holdsTree);

// True when folder/cliffhop/ holds the marker file as a regular file (symbolic links followed).
bool holdsAssetTree(const std::filesystem::path& folder);

// The one line printed when no folder holds a tree: every "cliffhop/" that was looked at.
std::string assetTreeNotFoundLine(const std::vector<std::filesystem::path>& folders);

// Start-up: looks through the candidates of this process and changes into the first that holds
// a tree; otherwise prints the not-found line and leaves the working directory as it is.
void enterAssetFolder(std::ostream& out);
