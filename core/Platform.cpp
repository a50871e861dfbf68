// The console's "press a key" wait: one key on a terminal or Windows console (no Enter needed),
// one byte from a pipe or file, nothing at end of input, so a run with standard input closed
// never hangs. The executable's path comes from the system, not from argv[0], which the caller
// chooses. A page's data folder is mounted on the browser's storage by web/user-data.js
// before main runs; its writes reach that storage only through persistUserData.
// In a page, cliffhop_page_status tells the page's controls whether the game is over, and the
// page's script hands the gamepad over (the browser's GLFW has no gamepad state).
#include "core/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__)
#include "core/GameHold.h"
#include "core/GameSettings.h"
#include "core/GameStatus.h"

#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <conio.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

void waitForKeyPress() {
#if defined(__EMSCRIPTEN__)
    // Reading standard input in a page would open the browser's prompt dialog.
#elif defined(_WIN32)
    // Only a console takes single key presses; _isatty would also call the NUL device one.
    DWORD consoleMode = 0;
    if (GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &consoleMode)) {
        std::cout << "Press any key to continue . . . " << std::flush;
        _getch();
        std::cout << std::endl;
        return;
    }
    std::getchar();
#else
    if (isatty(STDIN_FILENO)) {
        std::cout << "Press any key to continue . . . " << std::flush;
        termios saved{};
        tcgetattr(STDIN_FILENO, &saved);
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        char c = 0;
        const ssize_t ignored = read(STDIN_FILENO, &c, 1);
        (void)ignored;
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cout << std::endl;
        return;
    }
    char c = 0;
    const ssize_t ignored = read(STDIN_FILENO, &c, 1);
    (void)ignored;
#endif
}

void pauseAndExit() {
    std::cout.flush();
    std::fflush(stdout);
    waitForKeyPress();
    std::exit(-1);
}

namespace {

struct MainLoop {
    bool (*frame)() = nullptr;
    void (*finish)() = nullptr;
};

#ifdef __EMSCRIPTEN__
void runBrowserFrame(void* argument) {
    const MainLoop* loop = static_cast<const MainLoop*>(argument);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    loop->finish();
    std::cout.flush();
    std::exit(0);
}
#endif

}  // namespace

void runMainLoop(bool (*frame)(), void (*finish)()) {
#ifdef __EMSCRIPTEN__
    static MainLoop loop;
    loop = {frame, finish};
    emscripten_set_main_loop_arg(runBrowserFrame, &loop, 0, 1);
#else
    while (frame()) {
    }
    finish();
#endif
}

#ifdef __EMSCRIPTEN__
// The page's view of the game, read by its on-screen controls: bit 0 the game is over (restart is
// the next step), bit 1 the player is frozen, bit 2 the game is held, bit 3 the sound is off.
extern "C" EMSCRIPTEN_KEEPALIVE int cliffhop_page_status() {
    return (gGameStatus.gameOver ? 1 : 0) | (gGameStatus.frozen ? 2 : 0) | (gGameHold.held() ? 4 : 0) |
           (gGameSettings.soundOn() ? 0 : 8);
}

// The page holds the game (1) while it is hidden, before the player's first click or tap, and
// while a mouse player's pointer is free; 0 ends its hold.
extern "C" EMSCRIPTEN_KEEPALIVE void cliffhop_page_hold(int held) { gGameHold.set(kHoldPage, held != 0); }
#endif

bool focusHoldsTheGame() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

double longestSceneStep() {
#ifdef __EMSCRIPTEN__
    return 0.1;
#else
    return std::numeric_limits<double>::infinity();
#endif
}

std::filesystem::path executablePath() {
#if defined(__EMSCRIPTEN__)
    return {};
#elif defined(_WIN32)
    // The buffer grows until the whole path fits: a full buffer may hold a truncated path.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !path.is_absolute()) return {};
    return path;
#endif
}

void setEnvironmentVariable(const std::string& name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    setenv(name.c_str(), value.c_str(), 1);
#endif
}

std::filesystem::path environmentPath(const char* name) {
#ifdef _WIN32
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wideName.c_str());
    if (value == nullptr || *value == L'\0') return {};
    return std::filesystem::path(value);
#else
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    return std::filesystem::path(value);
#endif
}

std::filesystem::path userDataFolder() {
#if defined(__EMSCRIPTEN__)
    return "/cliffhop-data";
#elif defined(_WIN32)
    const std::filesystem::path roaming = environmentPath("APPDATA");
    if (roaming.empty() || !roaming.is_absolute()) return {};
    return roaming / "CliffHop";
#else
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say.
    const std::filesystem::path data = environmentPath("XDG_DATA_HOME");
    if (data.is_absolute()) return data / "cliffhop";
    const std::filesystem::path home = environmentPath("HOME");
    if (!home.is_absolute()) return {};
    return home / ".local" / "share" / "cliffhop";
#endif
}

#ifdef _WIN32
FileRead readRegularFile(const std::filesystem::path& file, size_t limit, std::string& bytes) {
    // Windows keeps its named pipes and devices outside the file system's folders.
    bytes.clear();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return FileRead::Missing;
    if (error) return FileRead::Failed;
    if (!std::filesystem::is_regular_file(status)) return FileRead::NotRegular;
    std::ifstream in(file, std::ios::binary);
    if (!in) return FileRead::Failed;
    bytes.resize(limit + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(limit + 1));
    if (in.bad()) return FileRead::Failed;
    bytes.resize(static_cast<size_t>(in.gcount()));
    return FileRead::Read;
}

bool writeFileDurably(const std::filesystem::path& file, const std::string& bytes) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    ok = FlushFileBuffers(handle) && ok;
    return CloseHandle(handle) && ok;
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
#else
FileRead readRegularFile(const std::filesystem::path& file, size_t limit, std::string& bytes) {
    bytes.clear();
    // Opened without waiting for a writer (a named pipe's open blocks until one comes), and checked
    // on the descriptor itself, so nothing put in the file's place after a check is read.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        close(fd);
        return FileRead::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return FileRead::NotRegular;
    }
    bytes.resize(limit + 1);
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    close(fd);
    bytes.resize(done);
    return ok ? FileRead::Read : FileRead::Failed;
}

bool writeFileDurably(const std::filesystem::path& file, const std::string& bytes) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            ok = false;
        }
    }
    ok = fsync(fd) == 0 && ok;
    return close(fd) == 0 && ok;
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    // The rename itself is kept once the folder's entry has reached the disk.
    const int folder = open(to.parent_path().empty() ? "." : to.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}
#endif

#ifdef __EMSCRIPTEN__
namespace {

struct PendingSync {
    void (*done)(bool, void*) = nullptr;
    void* context = nullptr;
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void cliffhopUserDataStored(void* pendingSync, int stored) {
    PendingSync* pending = static_cast<PendingSync*>(pendingSync);
    pending->done(stored != 0, pending->context);
    delete pending;
}

EM_JS(void, cliffhopStoreUserData, (void* pending), {
    FS.syncfs(false, function(error) { _cliffhopUserDataStored(pending, error ? 0 : 1); });
});

void persistUserData(void (*done)(bool stored, void* context), void* context) {
    cliffhopStoreUserData(new PendingSync{done, context});
}
#else
void persistUserData(void (*done)(bool stored, void* context), void* context) { done(true, context); }
#endif

#ifdef __EMSCRIPTEN__
EM_JS(int, cliffhopTakePageGamepad, (float* axes, unsigned char* buttons, char* name, int nameSize), {
    var pad = window.cliffhopGamepad ? window.cliffhopGamepad.take() : null;
    if (!pad) return 0;
    for (var i = 0; i < 6; i++) HEAPF32[(axes >> 2) + i] = pad.axes[i];
    for (var j = 0; j < 15; j++) HEAPU8[buttons + j] = pad.buttons[j];
    stringToUTF8(pad.id, name, nameSize);
    return 1;
});

bool pageGamepad(float axes[6], unsigned char buttons[15], std::string& name) {
    char text[128] = {};
    if (!cliffhopTakePageGamepad(axes, buttons, text, static_cast<int>(sizeof text))) return false;
    name = text;
    return true;
}
#else
bool pageGamepad(float*, unsigned char*, std::string&) { return false; }
#endif
