// Where a Linux user's own settings live: one rule for the saver's Qt adapter, the idle launcher
// and its choice dialog, which all link the identity and share nothing else.
#pragma once

#include <string>

namespace fs {

// The user's settings folder by the XDG base directory rules, from the values of XDG_CONFIG_HOME
// and HOME (null when unset): XDG_CONFIG_HOME when it is an absolute path, else HOME's .config;
// then the package's own folder. Empty when neither gives an absolute path: a relative one would
// name a different folder from each working folder.
std::string userSettingsFolderOf(const char* xdgConfigHome, const char* home);

}  // namespace fs
