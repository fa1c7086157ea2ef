// What the fuzz targets share: a check that stops the run with the broken rule, and a folder
// of the process's own for targets that read real files.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace fuzz {

// A broken rule is a finding like a crash: libFuzzer keeps the input that broke it.
// Every use names the rule: FUZZ_REQUIRE(condition, "printf format", arguments...).
#define FUZZ_REQUIRE(condition, ...)                                      \
    do {                                                                   \
        if (!(condition)) ::fuzz::broken(__FILE__, __LINE__, #condition, __VA_ARGS__); \
    } while (0)

[[noreturn]] __attribute__((format(printf, 4, 5))) inline void broken(const char* file, int line,
                                                                      const char* condition, const char* format, ...) {
    std::fprintf(stderr, "rule broken at %s:%d: %s\n", file, line, condition);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fprintf(stderr, "\n");
    std::abort();
}

// A fresh folder under the system's temporary folder, made once per process and removed with
// everything in it when the process ends normally.
class ProcessFolder {
public:
    static const std::filesystem::path& path() {
        static ProcessFolder folder;
        return folder.path_;
    }

private:
    ProcessFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fixturesaver-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~ProcessFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_REQUIRE(out.good(), "could not write %s", path.c_str());
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lowest free descriptor: the same before and after a routine when it closed its files.
inline int lowestFreeDescriptor() {
    const int fd = open("/dev/null", O_RDONLY);
    if (fd >= 0) close(fd);
    return fd;
}

}  // namespace fuzz
