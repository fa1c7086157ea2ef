// Whether a top-level window of any program bears a caption. On X11 the window tree and the
// window manager's client list answer, through WM_NAME and _NET_WM_NAME. Without X11 (Wayland,
// offscreen) no program's windows can be listed, so a lock in the user's private folder, held
// while one of our windows on this display bears the caption, stands in for the window.
// Captions compare by the port's one rule (fs::sameCaption, on Windows-1252 text).
#pragma once

#include <QString>

#include <map>
#include <memory>
#include <string>

class QLockFile;

namespace fs::qt {

// Whether a window's name (Unicode, as X11 and Qt keep it) is the caption `caption` (the
// program's Windows-1252 text) by the port's rule. A name with a character the code page lacks
// is no caption a form of ours can bear.
bool bearsCaption(const QString& windowName, const std::string& caption);

// What tells this session from the user's others: the host, the Qt platform and the display
// the windows go to (the X display, or the Wayland socket).
QString sessionKey();

// The user's private folder for locks: XDG_RUNTIME_DIR when it is a folder of this user's alone
// (not a link, mode 0700), else the program's folder in the user's cache folder, made 0700.
// Empty when neither can be had. Never a shared folder such as /tmp, where another user could
// make the name first.
QString privateLockFolder();

// Locks that end with the process: flock on a file of this session's in the user's private
// folder. Where no such folder can be had, no lock is taken (and standard error says so) and the
// caption test alone decides.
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
    std::map<std::string, std::unique_ptr<QLockFile>> held_;  // by the captions' one spelling
};

}  // namespace fs::qt
