// Starting the real program as a child process of a test, waiting for it, and stopping it.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs::test {

// Starts `args[0]` with the test's environment, or with `env` when given; -1 when it cannot.
inline pid_t startProcess(const std::vector<std::string>& args,
                          const std::optional<std::vector<std::string>>& env = std::nullopt) {
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (env) {
        for (const auto& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env ? envp.data() : environ) != 0) return -1;
    return pid;
}

// Waits up to `timeout` for the process to end; its exit status, or -1 while it still runs.
inline int waitFor(pid_t pid, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return -1;
}

// What a shell command prints on its standard output.
inline std::string output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// Asks the process to end, and makes it end when it does not.
inline void stopProcess(pid_t pid) {
    kill(pid, SIGTERM);
    if (waitFor(pid, std::chrono::seconds(3)) < 0) {
        kill(pid, SIGKILL);
        waitFor(pid, std::chrono::seconds(3));
    }
}

}  // namespace fs::test
