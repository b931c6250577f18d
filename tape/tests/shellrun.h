#pragma once

// Runs a shell command for tests that need a child process: another user (setpriv) or a private
// mount namespace (unshare -m), since the tests themselves run as root in the real one.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace qwerl::testing {

struct ShellRun {
    int status = -1;    // the exit code, -1 when the command did not exit normally
    std::string output; // standard output and standard error
};

inline ShellRun RunShell(const std::string& command)
{
    ShellRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 512> chunk{};
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
        run.output.append(chunk.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace qwerl::testing
