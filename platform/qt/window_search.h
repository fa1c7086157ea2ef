// Whether a top-level window of any program bears a caption. On X11 the window tree and the
// window manager's client list answer, through WM_NAME and _NET_WM_NAME. Without X11 (Wayland,
// offscreen) no program's windows can be listed, so a per-user lock in the runtime folder,
// held while one of our windows bears the caption, stands in for the window.
#pragma once

#include <QString>

#include <map>
#include <memory>

class QLockFile;

namespace fs::qt {

// Locks that end with the process: flock on a file in the user's runtime folder
// (XDG_RUNTIME_DIR, or the private folder Qt makes in its place when that is not set). Where no
// such folder can be had, no lock is taken and the caption test alone decides.
class InstanceLocks {
public:
    InstanceLocks() = default;
    ~InstanceLocks();
    InstanceLocks(const InstanceLocks&) = delete;
    InstanceLocks& operator=(const InstanceLocks&) = delete;

    // True when this process holds the lock now, or none can be made; false when another does.
    bool take(const QString& name);

    static QString lockPath(const QString& name);

private:
    std::map<QString, int> held_;  // name -> descriptor
};

class WindowSearch {
public:
    WindowSearch();
    ~WindowSearch();
    WindowSearch(const WindowSearch&) = delete;
    WindowSearch& operator=(const WindowSearch&) = delete;

    bool usesX11() const { return x11_; }
    bool exists(const QString& caption);

    // One of our windows bears this caption now, or no longer (only the lock needs telling).
    void claim(const QString& caption);
    void release(const QString& caption);

    // The lock file that stands for a caption.
    static QString lockPath(const QString& caption);

private:
    bool x11_ = false;
    std::map<QString, std::unique_ptr<QLockFile>> held_;
};

}  // namespace fs::qt
