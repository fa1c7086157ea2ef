/*
 * Builds the settings path from the two values alone, without touching the disk.
 */
#include "identity/settings_folder.h"

#include "identity_values.h"

namespace fs {

namespace {

// `folder` must not be empty, as back() needs a character; both calls pass a path starting with
// '/'.
std::string joined(const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

std::string userSettingsFolderOf(const char* xdgConfigHome, const char* home) {
    std::string base;
    if (xdgConfigHome && xdgConfigHome[0] == '/') base = xdgConfigHome;
    else if (home && home[0] == '/') base = joined(home, ".config");
    else return {};
    return joined(base, FS_ID_PACKAGE_NAME);
}

}  // namespace fs
