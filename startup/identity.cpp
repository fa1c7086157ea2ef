/*
 * Joins folder and file name; an absolute file name replaces the folder.
 */
#include "startup/identity.h"

#include <filesystem>

namespace fs {

std::string fileInFolder(const std::string& folder, const std::string& fileName) {
    return (std::filesystem::path(folder) / fileName).string();
}

}  // namespace fs
