// UTF-8 and UTF-16, the two forms a path takes between the portable code (UTF-8 text) and the
// Windows file system (UTF-16 names). Standard C++ alone, so the settings files and the Win32
// adapter convert the one same way.
#pragma once

#include <string>
#include <string_view>

namespace fs {

// UTF-8 to UTF-16. Each ill-formed part (a stray or missing continuation byte, an overlong form,
// an encoded surrogate, a value past U+10FFFF) becomes U+FFFD, one for each maximal subpart as
// the Unicode Standard recommends, and never an exception: Windows' own conversion, not told to
// fail, also gives U+FFFD, though it may count them differently for an overlong or out-of-range
// form. Text taken from the system is always well formed, so names it gives convert back alike.
std::u16string utf16OfUtf8(std::string_view utf8);

// Appends one code point to UTF-8 text.
void appendUtf8(std::string& out, char32_t codePoint);

// UTF-16 to UTF-8. A surrogate without its partner (which Windows allows in a file name)
// becomes U+FFFD.
std::string utf8OfUtf16(std::u16string_view utf16);

}  // namespace fs
