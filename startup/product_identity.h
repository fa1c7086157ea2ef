// The texts by which the screensaver names itself, its publisher, its site and its files.
// Fixed at build time (CMake cache variables FS_*); nothing changes them at run time.
#pragma once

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

}  // namespace fs
