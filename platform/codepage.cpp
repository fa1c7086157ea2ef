/*
 * Converts text between Windows-1252 and UTF-8. Both directions share the kHigh table, read by
 * index one way and searched the other. Bad input never stops a conversion: a replacement
 * character stands in for it.
 */
#include "platform/codepage.h"

#include "platform/unicode.h"

namespace fs {

namespace {

// Code points of 0x80..0x9F in Windows-1252; 0 marks the five undefined codes.
const unsigned short kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80..0x9F a code point equals its byte. The zero test keeps the undefined slots from
// matching.
char toCodePage(unsigned cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (unsigned i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::string windows1252ToUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        unsigned cp = c;
        if (c >= 0x80 && c < 0xA0) cp = kHigh[c - 0x80] ? kHigh[c - 0x80] : 0xFFFD;
        appendUtf8(out, cp);
    }
    return out;
}

std::string utf8ToWindows1252(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = 0;
        std::size_t length = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1Fu;
            length = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0Fu;
            length = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07u;
            length = 4;
        } else {
            out += '?';  // a stray continuation byte
            ++i;
            continue;
        }
        // The length test comes first, so a sequence cut off by the end of the text is never read
        // past it.
        bool valid = i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC, which
            // becomes byte 0x80.
            cp = (cp << 6) | (next & 0x3Fu);
        }
        if (!valid) {
            out += '?';
            // Only the lead byte is skipped, so the text after it survives: C3 41 becomes "?A".
            ++i;
            continue;
        }
        out += toCodePage(cp);
        i += length;
    }
    return out;
}

}  // namespace fs
