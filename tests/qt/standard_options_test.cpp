// The real programs answer --help and --version on standard output and exit 0, with no display
// to open: started here without DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM, a program that
// reached Qt's start-up would fail instead.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "startup/standard_options.h"
#include "support/temp_folder.h"
#include "upgrader/gradewell.h"

namespace {

std::string fixturesaverPath, gradewellPath;

struct Outcome {
    int status = -1;  // exit status, or 128 + signal
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with one argument, its standard output going to `stdoutPath` (a file of the
// test's when empty), with an environment of PATH and HOME alone.
Outcome run(const std::string& program, const std::string& argument, std::string stdoutPath = {}) {
    fs::test::TempFolder folder;
    const bool ownOutput = stdoutPath.empty();
    if (ownOutput) stdoutPath = folder.file("out");
    const std::string errPath = folder.file("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args{program, argument};
    const std::string home = "HOME=" + folder.path();
    std::vector<std::string> env{"PATH=/usr/bin:/bin", home};
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    Outcome result;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (ownOutput) result.out = slurp(stdoutPath);
    result.err = slurp(errPath);
    return result;
}

TEST(StandardOptions, BothProgramsPrintTheAnswerAndExitZero) {
    struct Case {
        const std::string* program;
        const char* option;
        std::optional<std::string> answer;
    };
    const Case cases[] = {
        {&fixturesaverPath, "--help", fs::standardOptionAnswer("--help")},
        {&fixturesaverPath, "--version", fs::standardOptionAnswer("--version")},
        {&gradewellPath, "--help", gradewell::standardOptionAnswer("--help")},
        {&gradewellPath, "--version", gradewell::standardOptionAnswer("--version")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.program + " " + c.option);
        ASSERT_TRUE(c.answer);
        const Outcome r = run(*c.program, c.option);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, *c.answer);
        EXPECT_EQ(r.err, "");
    }
}

// A help nobody could read is a failure, as with every tool that writes to standard output.
TEST(StandardOptions, AnAnswerThatCannotBeWrittenFails) {
    for (const std::string* program : {&fixturesaverPath, &gradewellPath}) {
        const Outcome r = run(*program, "--help", "/dev/full");
        EXPECT_EQ(r.status, 1) << *program << ": " << r.err;
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: qt_standard_options FIXTURESAVER GRADEWELL\n");
        return 2;
    }
    fixturesaverPath = argv[1];
    gradewellPath = argv[2];
    return RUN_ALL_TESTS();
}
