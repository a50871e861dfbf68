// The console's "press a key" wait: one key on a terminal or Windows console (no Enter needed),
// one byte from a pipe or file, nothing at end of input, so a run with standard input closed
// never hangs. The executable's path comes from the system, not from argv[0], which the caller
// chooses.
#include "core/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <conio.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

void waitForKeyPress() {
#ifdef _WIN32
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

std::filesystem::path executablePath() {
#ifdef _WIN32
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
