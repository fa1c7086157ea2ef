// UTF-8 and UTF-16, the two forms a path takes between the portable code (UTF-8 text) and the
// Windows file system (UTF-16 names). Standard C++ alone, so the settings files and the Win32
// adapter convert the one same way.
#pragma once

#include <string>
#include <string_view>

namespace fs {

// UTF-8 to UTF-16. Each ill-formed part (a stray or missing continuation byte, an overlong form,
// an encoded surrogate, a value past U+10FFFF) becomes one U+FFFD per maximal ill-formed
// subpart, as Windows' own conversion does when it is not told to fail.
std::u16string utf16OfUtf8(std::string_view utf8);

// UTF-16 to UTF-8. A surrogate without its partner (which Windows allows in a file name)
// becomes U+FFFD.
std::string utf8OfUtf16(std::u16string_view utf16);

}  // namespace fs
