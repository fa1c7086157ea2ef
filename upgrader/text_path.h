// Texts that name files are kept as the system hands them over: bytes in its code page. This
// turns one into a path for the file layer.
#pragma once

#include <filesystem>
#include <string>

namespace Module1 {

std::filesystem::path pathFromText(const std::string& text);

}  // namespace Module1
