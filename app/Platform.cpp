// The console's "press a key" wait: one key on a terminal or Windows console (no Enter needed),
// one byte from a pipe or file, nothing at end of input, so a run with standard input closed
// never hangs.
#include "app/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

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
