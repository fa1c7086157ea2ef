/*
 * Compares two captions byte by byte after folding each Windows-1252 letter to lower case.
 */
#include "platform/captions.h"

namespace fs {

namespace {

// A Windows-1252 character's lower-case form.
unsigned char lowerCase(unsigned char c) {
    // Capitals lie 0x20 below their small letters: É, 0xC9, becomes 0xE9. The multiplication sign,
    // 0xD7, is no letter and stays.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A;  // Š
    case 0x8C: return 0x9C;  // Œ
    case 0x8E: return 0x9E;  // Ž
    case 0x9F: return 0xFF;  // Ÿ
    default: return c;
    }
}

}  // namespace

bool sameCaption(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerCase(static_cast<unsigned char>(a[i])) != lowerCase(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace fs
