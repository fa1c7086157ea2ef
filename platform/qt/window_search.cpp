#include "platform/qt/window_search.h"

#include "platform/qt/monitors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLockFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// Windows with a WM_NAME or _NET_WM_NAME equal to `caption` among `windows`.
bool anyBears(xcb_connection_t* c, const std::vector<xcb_window_t>& windows, const QString& caption,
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
        if (reply && reply->type != XCB_ATOM_NONE && decodeName(reply, utf8) == caption) found = true;
        std::free(reply);
    }
    return found;
}

bool x11CaptionExists(xcb_connection_t* c, const QString& caption) {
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

}  // namespace

InstanceLocks::~InstanceLocks() {
    for (const auto& [name, fd] : held_) ::close(fd);
}

QString InstanceLocks::lockPath(const QString& name) {
    // Qt checks that the folder is this user's alone, and makes one when the variable is unset.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

bool InstanceLocks::take(const QString& name) {
    if (held_.count(name)) return true;
    const QString path = lockPath(name);
    if (path.isEmpty()) return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return true;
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

QString WindowSearch::lockPath(const QString& caption) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath() + QStringLiteral("/fixturesaver-%1").arg(getuid());
    QDir().mkpath(folder);
    const QByteArray hash = QCryptographicHash::hash(caption.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return folder + QStringLiteral("/fixturesaver-window-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

bool WindowSearch::exists(const QString& caption) {
    if (x11_) return x11CaptionExists(x11Connection(), caption);
    if (held_.count(caption)) return true;
    QLockFile probe(lockPath(caption));
    probe.setStaleLockTime(0);  // an old lock of a live saver is not stale
    if (!probe.tryLock(0)) return true;  // held by a live process: its window is up
    probe.unlock();
    return false;
}

void WindowSearch::claim(const QString& caption) {
    if (x11_ || caption.isEmpty() || held_.count(caption)) return;
    auto lock = std::make_unique<QLockFile>(lockPath(caption));
    lock->setStaleLockTime(0);  // only a dead holder's lock is stale, however old
    if (lock->tryLock(0)) held_[caption] = std::move(lock);
}

void WindowSearch::release(const QString& caption) { held_.erase(caption); }

}  // namespace fs::qt
