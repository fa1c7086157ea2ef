// The texts by which the screensaver names itself, its publisher, its site and its files.
// Fixed at build time (CMake cache variables FS_*); nothing changes them at run time.
#pragma once

#include <filesystem>
#include <string>

#include "identity_values.h"

namespace fs {

struct ProductIdentity {
    static inline const std::string SCREENSAVER_NAME = FS_ID_SCREENSAVER_NAME;
    static inline const std::string devname = FS_ID_DEVNAME;
    static inline const std::string APP_VERSION = FS_ID_APP_VERSION;
    static inline const std::string SCREENSAVER_COMPANY = FS_ID_SCREENSAVER_COMPANY;
    static inline const std::string FRIENDLY_URL = FS_ID_FRIENDLY_URL;
    static inline const std::string SCREENSAVER_AUTHOR = FS_ID_SCREENSAVER_AUTHOR;
    static inline const std::string CREDITS_NOTICE = FS_ID_CREDITS_NOTICE;
    static inline const std::string SITE_ROOT = FS_ID_SITE_ROOT;
    static inline const std::string SITE_URL = FS_ID_SITE_ROOT "/football/";
    static inline const std::string SUPPORT_EMAIL = FS_ID_SUPPORT_EMAIL;
    static inline const std::string DATABASE_FILE = FS_ID_DEVNAME ".sdf";
    static inline const std::string ARGS_FILE = FS_ID_DEVNAME "_ssargs.ini";
    static inline const std::string CONFIG_FILE = FS_ID_DEVNAME "_config.ini";

    // Shown on the promotion panels of both windows.
    static inline const std::string PUBLISHER_DOMAIN = FS_ID_PUBLISHER_DOMAIN;
    static inline const std::string DIALIN_NUMBER = FS_ID_DIALIN_NUMBER;
    static inline const std::string DIALIN_WEEKEND_NUMBER = FS_ID_DIALIN_WEEKEND_NUMBER;
};

// The caption by which a running saver window is recognised.
inline const std::string SAVER_CAPTION = "Screensaver Main Form";

// The lock a saver of this user holds while it runs: two starts at the same moment both find no
// saver window yet, and only one of them gets it.
inline const std::string SAVER_LOCK = "halmoor-fixturesaver-saver";

// CR LF, the line break of every message text.
inline const std::string CRLF = "\r\n";

// A file beside the program: the program folder, the separator and the file name.
std::string fileInFolder(const std::string& folder, const std::string& fileName);

// Paths are held as text: on Windows in UTF-8, since the system names files in UTF-16 and no
// code page holds every name; elsewhere as the bytes the system gave. These turn that text into
// the standard library's path and back, never through the ANSI code page.
std::filesystem::path pathOf(const std::string& text);
std::string textOfPath(const std::filesystem::path& path);

// A path within a message, whose texts are Windows-1252: on Windows a letter that code page
// lacks shows as "?"; elsewhere the path stays as it is.
std::string displayPath(const std::string& path);

}  // namespace fs
