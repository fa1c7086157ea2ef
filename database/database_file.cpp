#include "database/database_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "startup/file_access.h"
#include "startup/paths.h"
#include "startup/product_identity.h"

namespace fs {

namespace {

namespace stdfs = std::filesystem;

const char* const kSource = "loadDatabase (opening the database)";

LoadFailure failure(FailureKind kind, int code, std::string description) {
    return LoadFailure{kind, code, std::move(description), kSource};
}

bool isUnusableName(const std::error_code& ec) {
    return ec == std::errc::filename_too_long || ec == std::errc::invalid_argument ||
           ec == std::errc::illegal_byte_sequence || ec == std::errc::too_many_symbolic_link_levels;
}

// The open failed: tell from the file system what stands at the path.
LoadFailure classifyOpenFailure(const std::string& folder, const std::string& path, int openErrno) {
    std::error_code ec;
    const stdfs::file_status st = stdfs::status(pathOf(path), ec);
    if (st.type() == stdfs::file_type::not_found) {
        std::error_code folderEc;
        if (stdfs::is_directory(pathOf(folder.empty() ? "." : folder), folderEc))
            return failure(FailureKind::FileNotFound, FailureCode::FileNotFound, "File not found: " + displayPath(path));
        return failure(FailureKind::NotAccessible, FailureCode::PathNotFound, "Path not found: " + displayPath(folder));
    }
    if (ec && isUnusableName(ec))
        return failure(FailureKind::NotAccessible, FailureCode::BadFileName, "Bad file name: " + displayPath(path));
    std::string reason = ec ? ec.message() : openErrno != 0 ? std::generic_category().message(openErrno) : "";
    return failure(FailureKind::Other, FailureCode::CannotOpen,
                   "The database file " + displayPath(path) + " exists but could not be opened for reading" +
                       (reason.empty() ? std::string(".") : " (" + reason + ")."));
}

// Something other than a file stands at the database's name.
LoadFailure notAFile(const std::string& path, bool folderThere) {
    return failure(FailureKind::Other, FailureCode::NotAFile,
                   "Where the database file should be, " + displayPath(path) + " is " +
                       (folderThere ? "a folder" : "not an ordinary file") + ".");
}

}  // namespace

std::optional<LoadFailure> openDatabaseFile(const std::string& folder, std::ifstream& in) {
    const std::string path = fileInFolder(folder, ProductIdentity::DATABASE_FILE);
    std::error_code ec;
    const stdfs::file_status st = stdfs::status(pathOf(path), ec);
    // A folder opens for reading on some systems and then reads as an empty file; say what it is.
    if (!ec && stdfs::exists(st) && !stdfs::is_regular_file(st)) return notAFile(path, stdfs::is_directory(st));
    // The name may lead elsewhere by the time of the open (a FIFO swapped in): the open never
    // waits, and checks again what it opened.
    int openErrno = 0;
    switch (const StreamOpen result = openFileStream(path, in, openErrno)) {
    case StreamOpen::Opened: return std::nullopt;
    case StreamOpen::Folder:
    case StreamOpen::NotAFile:
        return notAFile(path, result == StreamOpen::Folder);
    case StreamOpen::Failed: break;
    }
    return classifyOpenFailure(folder, path, openErrno);
}

}  // namespace fs
