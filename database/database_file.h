// Opening the database file beside the program, with the reason when it cannot be opened.
#pragma once

#include <fstream>
#include <optional>
#include <string>

#include "database/load_failure.h"

namespace fs {

// Opens DATABASE_FILE in `folder` for reading as bytes. On failure `in` stays closed and the
// result says why: file not found, not accessible (folder missing, unusable name) or other.
std::optional<LoadFailure> openDatabaseFile(const std::string& folder, std::ifstream& in);

}  // namespace fs
