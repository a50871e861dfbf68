// The few things that differ between operating systems and the browser: the console's wait for a
// key press, the fatal end of a failed start-up, the frame loop's driver, the path of the running
// executable, the environment (for the tools and tests), the user's data folder with the durable
// writes into it, and a page's gamepad. Everything platform-specific lives in Platform.cpp.
#pragma once

#include <filesystem>
#include <string>

// Waits for one key press on standard input; returns at once at end of input. A page has no
// console to wait on: there it returns at once.
void waitForKeyPress();

// The fatal start-up path after its message was printed: flush, wait for a key, exit with -1.
[[noreturn]] void pauseAndExit();

// Calls frame() until it returns false, then finish(). On the desktop a plain loop that returns
// after finish(). A page must hand control back to the browser between frames: there each frame
// runs in one animation frame, the call does not return, and the program ends after finish().
void runMainLoop(bool (*frame)(), void (*finish)());

// The longest step of game time one frame may advance the scene by. Unlimited on the desktop. A
// page's frames stop while its tab is hidden and its first frame waits for the browser to compile
// every program, so one step there could span seconds and carry the player through the floor.
double longestSceneStep();

// Whether the window's focus holds the game: on the desktop a window that loses the focus holds
// it. A page holds it for reasons of its own (hidden, not started, the pointer free), which it
// gives through cliffhop_page_hold.
bool focusHoldsTheGame();

// The running executable's absolute path as the system reports it; empty when it cannot be had.
std::filesystem::path executablePath();

// Sets (or replaces) a variable of this process's environment, which children inherit.
void setEnvironmentVariable(const std::string& name, const std::string& value);

// A variable of the environment as a path (wide characters on Windows); empty when unset or empty.
std::filesystem::path environmentPath(const char* name);

// The folder where the game keeps what a user's runs share: $XDG_DATA_HOME/cliffhop (by default
// ~/.local/share/cliffhop) on Linux, %APPDATA%\CliffHop on Windows, and in a page a folder that
// the page keeps in the browser's storage. Empty when the system names no such place.
std::filesystem::path userDataFolder();

// How a read of a kept file went: absent, not a regular file (a folder, a named pipe, a device),
// or failed, are told apart so the caller can say why it ignored the file.
enum class FileRead { Read, Missing, NotRegular, Failed };

// Reads up to limit bytes of a regular file (one more when there are, so a caller sees that it is
// too long). Whatever else has the name is never read or left open: a named pipe or a device
// could block the game for ever.
FileRead readRegularFile(const std::filesystem::path& file, size_t limit, std::string& bytes);

// Writes the bytes to a new or emptied file and returns only once they have reached the disk.
bool writeFileDurably(const std::filesystem::path& file, const std::string& bytes);

// Moves a file over another in one step: a reader sees the old file or the new, never a mix.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Hands the user's data folder to its storage and then calls done with whether that worked. At
// once on the desktop, where the writes have already reached the disk; in a page once the
// browser's storage has taken the folder's files.
void persistUserData(void (*done)(bool stored, void* context), void* context);

// The gamepad a page's script (web/gamepad.js) hands over, in GLFW's gamepad layout: the axes
// (sticks, then the triggers from -1 at rest), each button held or pressed since the last call (so
// a press between two frames is not lost) and the pad's name. False when the page has no gamepad,
// and always outside a page, where the window system's own gamepad state is read instead.
bool pageGamepad(float axes[6], unsigned char buttons[15], std::string& name);
