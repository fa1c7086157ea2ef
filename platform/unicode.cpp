/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, putting U+FFFD in place of
 * ill-formed input instead of failing. Towards UTF-16, decodeAt yields a code point and the bytes
 * it took, and that length moves the loop on. Towards UTF-8, surrogate pairs are joined first and
 * appendUtf8 writes the bytes. No state is kept between calls.
 */
#include "platform/unicode.h"

namespace fs {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point at `at` and how many bytes it takes; an ill-formed start gives U+FFFD over the
// longest prefix that could still have begun a well-formed sequence (at least one byte).
char32_t decodeAt(std::string_view s, std::size_t at, std::size_t& length) {
    // Plain char may be signed; without the cast a byte such as 0xE2 could be negative and pass
    // for ASCII below.
    const unsigned char lead = static_cast<unsigned char>(s[at]);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t need = 0;
    char32_t cp = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong three-byte forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // no overlong four-byte forms
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        // Reached by a stray continuation byte, by 0xC0 and 0xC1, and by 0xF5 upwards; length is
        // still 1, so the caller moves on.
        return REPLACEMENT;
    }
    // The length grows only once a byte is accepted, so the byte that breaks a sequence is read
    // again as a new start: E2 82 41 gives one U+FFFD of length 2, then "A".
    for (std::size_t k = 1; k <= need; ++k) {
        if (at + k >= s.size()) return REPLACEMENT;
        const unsigned char next = static_cast<unsigned char>(s[at + k]);
        if (k == 1 ? (next < low || next > high) : !isContinuation(next)) return REPLACEMENT;
        cp = (cp << 6) | (next & 0x3F);
        length = k + 1;
    }
    return cp;
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string utf16OfUtf8(std::string_view utf8) {
    std::u16string out;
    // Enough for the whole result, as no sequence yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 1;
        const char32_t cp = decodeAt(utf8, at, length);
        at += length;
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // U+1F600 less 0x10000 is 0xF600: its top ten bits give D83D, its low ten DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string utf8OfUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t at = 0; at < utf16.size(); ++at) {
        const char16_t u = utf16[at];
        // The bounds test must precede the look at the next unit; a high surrogate at the very end
        // falls to the branch below.
        if (isHighSurrogate(u) && at + 1 < utf16.size() && isLowSurrogate(utf16[at + 1])) {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[at + 1] - 0xDC00));
            ++at;
        } else {
            appendUtf8(out, isHighSurrogate(u) || isLowSurrogate(u) ? REPLACEMENT : u);
        }
    }
    return out;
}

}  // namespace fs
