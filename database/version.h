// The version a club database states, as the upgrade check compares it.
#pragma once

#include <cstdint>
#include <string>

namespace fs {

// The database version on line 4 (the fourth item), or -1 on any failure. Shows nothing.
std::int16_t readDatabaseVersion(const std::string& folder);

}  // namespace fs
