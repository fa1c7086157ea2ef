#include "platform/qt/window_search.h"

#include "platform/qt/monitors.h"

#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QLockFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdio>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/captions.h"
#include "platform/codepage.h"

#include "identity_values.h"

namespace fs::qt {

namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply) atom = reply->atom;
    std::free(reply);
    return atom;
}

QString decodeName(xcb_get_property_reply_t* reply, xcb_atom_t utf8) {
    const char* bytes = static_cast<const char*>(xcb_get_property_value(reply));
    const int length = xcb_get_property_value_length(reply);
    if (reply->type == utf8) return QString::fromUtf8(bytes, length);
    return QString::fromLatin1(bytes, length);  // STRING, or COMPOUND_TEXT of Latin-1 text
}

// A window's name in the code page; nullopt where it has a character the code page lacks.
std::optional<std::string> codePageName(const QString& name) {
    const std::string utf8 = name.toStdString();
    std::string bytes = utf8ToWindows1252(utf8);
    if (windows1252ToUtf8(bytes) != utf8) return std::nullopt;
    return bytes;
}

// One spelling for every caption that compares equal: each character as the first of the code
// page's characters the port's rule takes for the same.
std::string captionKey(const std::string& caption) {
    static const auto first = [] {
        std::array<char, 256> table{};
        for (int c = 0; c < 256; ++c) {
            int same = 0;
            while (!sameCaption(std::string(1, static_cast<char>(same)), std::string(1, static_cast<char>(c)))) ++same;
            table[static_cast<std::size_t>(c)] = static_cast<char>(same);
        }
        return table;
    }();
    std::string key;
    for (unsigned char c : caption) key += first[c];
    return key;
}

// Windows with a WM_NAME or _NET_WM_NAME that bears `caption` among `windows`.
bool anyBears(xcb_connection_t* c, const std::vector<xcb_window_t>& windows, const std::string& caption,
              xcb_atom_t netWmName, xcb_atom_t utf8) {
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size() * 2);
    for (xcb_window_t w : windows) {
        cookies.push_back(xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024));
        cookies.push_back(xcb_get_property(c, 0, w, netWmName, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024));
    }
    bool found = false;
    for (const auto& cookie : cookies) {  // every reply is taken, even after a match
        xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
        if (reply && reply->type != XCB_ATOM_NONE && bearsCaption(decodeName(reply, utf8), caption)) found = true;
        std::free(reply);
    }
    return found;
}

bool x11CaptionExists(xcb_connection_t* c, const std::string& caption) {
    const xcb_atom_t netWmName = internAtom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = internAtom(c, "UTF8_STRING");
    const xcb_atom_t clientList = internAtom(c, "_NET_CLIENT_LIST");
    std::vector<xcb_window_t> candidates;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        const xcb_window_t root = it.data->root;
        // A window manager lists its clients; without one, top-level windows are the root's
        // children. With one, clients sit inside frames, so two levels further are searched.
        if (clientList != XCB_ATOM_NONE) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 65536), nullptr);
            if (reply) {
                const auto* list = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
                const int count = xcb_get_property_value_length(reply) / 4;
                candidates.insert(candidates.end(), list, list + count);
            }
            std::free(reply);
        }
        std::vector<xcb_window_t> level{root};
        for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
            std::vector<xcb_query_tree_cookie_t> cookies;
            for (xcb_window_t w : level) cookies.push_back(xcb_query_tree(c, w));
            std::vector<xcb_window_t> next;
            for (const auto& cookie : cookies) {
                xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c, cookie, nullptr);
                if (!reply) continue;
                const xcb_window_t* children = xcb_query_tree_children(reply);
                next.insert(next.end(), children, children + xcb_query_tree_children_length(reply));
                std::free(reply);
            }
            candidates.insert(candidates.end(), next.begin(), next.end());
            level = std::move(next);
        }
    }
    return anyBears(c, candidates, caption, netWmName, utf8);
}

// This user's own folder (a folder, not a link, owned by this user, mode 0700) at `path`, or
// nothing. `make` makes it, and its missing parents, with mode 0700.
std::optional<std::string> ownFolder(const std::string& path, bool make) {
    if (path.empty() || path[0] != '/') return std::nullopt;
    if (make) {
        for (std::size_t at = path.find('/', 1); ; at = path.find('/', at + 1)) {
            const std::string part = path.substr(0, at);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
            if (at == std::string::npos) break;
        }
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    bool own = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    // A folder of ours made under a wider umask is narrowed; XDG_RUNTIME_DIR is the system's
    // and must already be private.
    if (own && (info.st_mode & 077) != 0) own = make && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (!own) return std::nullopt;
    return path;
}

}  // namespace

bool bearsCaption(const QString& windowName, const std::string& caption) {
    const std::optional<std::string> name = codePageName(windowName);
    return name && sameCaption(*name, caption);
}

QString sessionKey() {
    // The display the saver's windows go to: one saver for each, as Windows keeps one for each
    // session. Every process that can show a window has it (XDG_SESSION_ID is missing where the
    // desktop starts programs through the user's service manager), and a user's two sessions
    // never share one. The host name keeps machines that share a home folder apart.
    const QString platform = QGuiApplication::platformName();
    QString display;
    if (platform == QLatin1String("xcb")) {
        display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
        // ":0" and ":0.0" are the same server.
        const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
        const qsizetype dot = display.indexOf(QLatin1Char('.'), colon + 1);
        if (colon >= 0 && dot > colon) display.truncate(dot);
    } else if (platform.startsWith(QLatin1String("wayland"))) {
        display = QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY"));
        if (display.isEmpty()) display = QStringLiteral("wayland-0");
        if (!display.startsWith(QLatin1Char('/')))
            display = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + QLatin1Char('/') + display;
    }
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return QString::fromLocal8Bit(host) + QLatin1Char('\n') + platform + QLatin1Char('\n') + display;
}

QString privateLockFolder() {
    if (const auto runtime = ownFolder(qgetenv("XDG_RUNTIME_DIR").toStdString(), false))
        return QFile::decodeName(QByteArray::fromStdString(*runtime));
    // Never /tmp, where another user can take any name first: the user's own cache folder.
    std::string cache = qgetenv("XDG_CACHE_HOME").toStdString();
    if (cache.empty() || cache[0] != '/') {
        const std::string home = qgetenv("HOME").toStdString();
        if (home.empty() || home[0] != '/') return {};
        cache = home + "/.cache";
    }
    const auto own = ownFolder(cache + "/" FS_ID_PACKAGE_NAME, true);
    return own ? QFile::decodeName(QByteArray::fromStdString(*own)) : QString();
}

namespace {

QString lockFileIn(const QString& folder, const QString& stem, const QString& tail) {
    if (folder.isEmpty()) return {};
    const QByteArray hash =
        QCryptographicHash::hash((sessionKey() + QLatin1Char('\n') + tail).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return folder + QLatin1Char('/') + stem + QLatin1Char('-') + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

void sayNoLockFolder() {
    static bool said = false;
    if (said) return;
    said = true;
    std::fputs("fixturesaver: no private folder for the instance lock (XDG_RUNTIME_DIR, or the cache folder in "
               "HOME); only a saver window already shown stops a second saver\n",
               stderr);
}

}  // namespace

InstanceLocks::~InstanceLocks() {
    for (const auto& [name, fd] : held_) ::close(fd);
}

QString InstanceLocks::lockPath(const QString& name) { return lockFileIn(privateLockFolder(), name, QString()); }

bool InstanceLocks::take(const QString& name) {
    if (held_.count(name)) return true;
    const QString path = lockPath(name);
    if (path.isEmpty()) {
        sayNoLockFolder();
        return true;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        sayNoLockFolder();
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldElsewhere;
    }
    held_[name] = fd;
    return true;
}

WindowSearch::WindowSearch() { x11_ = QGuiApplication::platformName() == QLatin1String("xcb") && x11Connection(); }

WindowSearch::~WindowSearch() = default;

namespace {

// Our own captions come from the code page's text: every one converts.
std::string keyOf(const QString& caption) { return captionKey(codePageName(caption).value_or(std::string())); }

}  // namespace

QString WindowSearch::lockPath(const QString& caption) {
    // One file for every caption that compares equal.
    return lockFileIn(privateLockFolder(), QStringLiteral("fixturesaver-window"), QString::fromLatin1(keyOf(caption)));
}

bool WindowSearch::exists(const QString& caption) {
    const std::optional<std::string> ours = codePageName(caption);
    if (!ours) return false;
    if (x11_) return x11CaptionExists(x11Connection(), *ours);
    if (held_.count(captionKey(*ours))) return true;
    const QString path = lockPath(caption);
    if (path.isEmpty()) return false;
    QLockFile probe(path);
    probe.setStaleLockTime(0);  // an old lock of a live saver is not stale
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    // Held by a live process: its window is up. A lock that cannot be made tells nothing.
    return probe.error() == QLockFile::LockFailedError;
}

void WindowSearch::claim(const QString& caption) {
    const std::string key = keyOf(caption);
    if (x11_ || caption.isEmpty() || held_.count(key)) return;
    const QString path = lockPath(caption);
    if (path.isEmpty()) return;
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);  // only a dead holder's lock is stale, however old
    if (lock->tryLock(0)) held_[key] = std::move(lock);
}

void WindowSearch::release(const QString& caption) { held_.erase(keyOf(caption)); }

}  // namespace fs::qt
