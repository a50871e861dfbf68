// Linux and Windows each have their own calls for these; the tests above them stay one source.
#include "support/TestProcess.h"

#include "core/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#else
#include <sys/wait.h>
#endif

// Gives tests a scratch folder and runs their own binary as a child process through the shell. The
// folder search draws random names until create_directory really makes one, so a name already
// taken just costs another attempt. The child run builds a command line with its redirections,
// reads the pipe to its end and only then closes it, which yields the exit status.
std::filesystem::path makeTemporaryFolder(const std::string& prefix) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return {};
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / (prefix + std::to_string(random() % 1000000000));
        if (std::filesystem::create_directory(candidate, error)) return candidate;
    }
    return {};
}

ChildResult runTestBinary(const std::string& arguments) {
    ChildResult result;
#ifdef _WIN32
    // cmd /c strips the outer quotes and keeps the program's own.
    const std::string command = "\"\"" + executablePath().string() + "\" " + arguments + " <NUL 2>NUL\"";
    FILE* pipe = _popen(command.c_str(), "rt");
#else
    const std::string command = "'" + executablePath().string() + "' " + arguments + " </dev/null 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
#endif
    // Leaves started false and exitCode at -1. Once the pipe is open, started only says that the
    // shell was launched.
    if (pipe == nullptr) return result;
    result.started = true;
    char chunk[4096];
    size_t n = 0;
    while ((n = fread(chunk, 1, sizeof(chunk), pipe)) > 0) {
        result.output.append(chunk, n);
    }
#ifdef _WIN32
    // Keeps the low eight bits, so -1 becomes 255 as on Linux.
    result.exitCode = _pclose(pipe) & 0xff;
#else
    const int status = pclose(pipe);
    // A status that is not a normal exit becomes -1, which no real exit code can equal.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return result;
}
