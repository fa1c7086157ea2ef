// Small text helpers: the line break of the message texts, and the trimming the files the saver
// reads share.
#pragma once

#include <string>

namespace fs {

// CR LF, the line break of every message text.
inline const std::string CRLF = "\r\n";

// `s` without its leading and trailing blanks (spaces only; tabs stay).
inline std::string trimSpaces(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace fs
