// The delay box's number reading on arbitrary text, checked against the C library's own
// reading, and the OK path's round trip of an accepted delay.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "startup/delay.h"
#include "startup/number_reading.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The longest prefix of the form [sign] digits [. digits] [E|D [sign] digits], written for
// strtod (exponent letter e); empty when it holds no digit before the exponent.
std::string decimalPrefix(const std::string& s) {
    std::size_t i = 0;
    std::string out;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) digit = true;
        else if (s[i] == '.' && !point) point = true;
        else break;
        out += s[i];
    }
    if (!digit) return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        const std::size_t digitsAt = j;
        while (j < s.size() && isDigit(s[j])) exponent += s[j++];
        if (j > digitsAt) out += exponent;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double v = fs::readLeadingNumber(text);
    FUZZ_REQUIRE(!std::isnan(v), "a number reading gave NaN");

    // Blanks, tabs and line feeds count for nothing wherever they stand.
    std::string packed;
    for (char c : text)
        if (!isSkipped(c)) packed += c;
    FUZZ_REQUIRE(same(fs::readLeadingNumber(packed), v), "blanks changed the number");

    if (packed.size() >= 2 && packed[0] == '&' && (packed[1] == 'H' || packed[1] == 'h')) {
        std::size_t n = 2;
        while (n < packed.size() && n < 15 && std::isxdigit(static_cast<unsigned char>(packed[n]))) ++n;
        const bool whole = n == packed.size() || !std::isxdigit(static_cast<unsigned char>(packed[n]));
        if (whole) {
            const double expected = n == 2 ? 0.0 : static_cast<double>(std::strtoull(packed.substr(2, n - 2).c_str(), nullptr, 16));
            FUZZ_REQUIRE(v == expected, "&H read as %.17g, not %.17g", v, expected);
        }
    } else if (!packed.empty() && packed[0] != '&') {
        const std::string prefix = decimalPrefix(packed);
        if (prefix.empty()) {
            FUZZ_REQUIRE(v == 0, "a text without a number at its start read as %.17g", v);
        } else {
            errno = 0;
            const double expected = std::strtod(prefix.c_str(), nullptr);
            // Below the smallest double the two may round differently; both are as good as 0.
            if (errno != ERANGE || std::isinf(expected))
                FUZZ_REQUIRE(v == expected, "\"%s\" read as %.17g, the C library says %.17g", prefix.c_str(), v,
                             expected);
        }
        if (isDigit(packed[0]) || packed[0] == '.') {
            FUZZ_REQUIRE(same(fs::readLeadingNumber("-" + packed), -v), "a minus sign is not a negation");
            FUZZ_REQUIRE(same(fs::readLeadingNumber("+" + packed), v), "a plus sign changed the number");
        }
    }

    // An accepted delay is kept in memory as decimal text; read back, it is the same number.
    if (fs::delayAccepted(v)) {
        const std::string kept = fs::delayText(v);
        FUZZ_REQUIRE(fs::readLeadingNumber(kept) == v, "delay %.17g kept as \"%s\" reads back differently", v, kept.c_str());
    }
    return 0;
}
