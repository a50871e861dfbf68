// The one way the game writes a file it keeps in the user's data folder: the bytes go to a new
// temporary file beside the old one, reach the disk, and only then replace it, so a crash or a
// kill in the middle leaves the old file whole. The temporary name is random, so two copies of the
// game saving at once never write the same one.
#pragma once

#include <filesystem>
#include <string>

// The folder the game keeps its files in: the one CLIFFHOP_DATA_DIR names (tests point it at a
// temporary folder), else the platform's user data folder; empty when there is none.
std::filesystem::path keptFilesFolder();

// One line of a kept file's text from pos on, without its end (a "\r" before it too, for a file
// saved by a Windows editor); false when the text has no end of line after pos.
bool takeLine(const std::string& text, size_t& pos, std::string& line);

// Creates the folder when needed; false, with nothing left behind, when the file was not replaced.
// beforeReplace (tests only) runs between the write and the rename.
bool keepFile(const std::filesystem::path& folder, const std::string& name, const std::string& bytes,
              void (*beforeReplace)() = nullptr);
