#include "startup/number_reading.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace fs {

namespace {

int digitValue(char c, int radix) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v >= 0 && v < radix ? v : -1;
}

double readRadix(const std::string& s, std::size_t i, int radix) {
    double value = 0;
    for (; i < s.size(); ++i) {
        const int d = digitValue(s[i], radix);
        if (d < 0) break;
        value = value * radix + d;
    }
    return value;
}

}  // namespace

double readLeadingNumber(const std::string& text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s += c;

    if (s.size() >= 2 && s[0] == '&') {
        const char r = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
        if (r == 'H') return readRadix(s, 2, 16);
        if (r == 'O') return readRadix(s, 2, 8);
        return 0;
    }

    // Gather the longest prefix of the form [sign] digits [. digits] [E|D [sign] digits]
    // into a plain form that std::from_chars reads the same under every locale.
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string mantissa;
    bool anyDigit = false, point = false, significant = false;
    // Decimal magnitude of the first significant digit: the count of integer digits from it
    // on, or minus the count of zeros between the point and it.
    long long magnitude = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            mantissa += c;
            anyDigit = true;
            if (c != '0') significant = true;
            if (!point && significant) ++magnitude;
            if (point && !significant) --magnitude;
        } else if (c == '.' && !point) {
            point = true;
            mantissa += c;
        } else {
            break;
        }
    }
    if (!anyDigit) return 0;
    std::string number = mantissa;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        bool expDigits = false;
        // Saturates far beyond any double's range; leading zeros count for nothing.
        for (; j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])); ++j) {
            expDigits = true;
            exponent = std::min(exponent * 10 + (s[j] - '0'), 1000000000LL);
        }
        if (expDigits) {
            if (expNegative) exponent = -exponent;
            number += 'e' + std::to_string(exponent);
        }
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large is out of range; too small is as good as zero.
        const bool large = significant && magnitude + exponent > 0;
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

}  // namespace fs
