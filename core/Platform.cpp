// The console's "press a key" wait: one key on a terminal or Windows console (no Enter needed),
// one byte from a pipe or file, nothing at end of input, so a run with standard input closed
// never hangs. The executable's path comes from the system, not from argv[0], which the caller
// chooses. In a page, cliffhop_page_status tells the page's controls whether the game is over.
#include "core/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__)
#include "core/GameStatus.h"

#include <emscripten.h>
#elif defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <conio.h>
#include <windows.h>
#else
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
// the next step), bit 1 the player is frozen.
extern "C" EMSCRIPTEN_KEEPALIVE int cliffhop_page_status() {
    return (gGameStatus.gameOver ? 1 : 0) | (gGameStatus.frozen ? 2 : 0);
}
#endif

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
