// Makes every write that would grow a file fail (EFBIG) for as long as it lives: a failing write
// that holds for root too. Only where the system has file-size limits.
#pragma once

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace fs::test {

class NoFileGrowth {
public:
    NoFileGrowth() {
#ifndef _WIN32
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        if (getrlimit(RLIMIT_FSIZE, &previous_) != 0) return;
        rlimit none = previous_;
        none.rlim_cur = 0;
        active_ = setrlimit(RLIMIT_FSIZE, &none) == 0;
#endif
    }
    ~NoFileGrowth() {
#ifndef _WIN32
        if (active_) setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
#endif
    }
    NoFileGrowth(const NoFileGrowth&) = delete;
    NoFileGrowth& operator=(const NoFileGrowth&) = delete;

    bool active() const { return active_; }

private:
    bool active_ = false;
#ifndef _WIN32
    rlimit previous_{};
    void (*previousSignal_)(int) = SIG_DFL;
#endif
};

}  // namespace fs::test
