#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>

#include "database/catalogue.h"
#include "database/database_file.h"
#include "startup/settings_files.h"

namespace fs {

namespace {

// An item that reads as a decimal number: optional sign, digits with an optional fraction,
// optional exponent. Read without the user's locale, so "2.5" is two and a half everywhere.
std::optional<double> readNumber(const std::string& item) {
    std::size_t i = 0;
    while (i < item.size() && item[i] == ' ') ++i;
    std::size_t end = item.size();
    while (end > i && item[end - 1] == ' ') --end;
    if (i == end) return 0.0;  // an empty item counts as 0
    bool negative = false;
    if (item[i] == '+' || item[i] == '-') negative = item[i++] == '-';
    const char* first = item.data() + i;
    const char* last = item.data() + end;
    // from_chars would also take "inf", "nan" and hexadecimal forms; a number starts with a digit or a point.
    if (first == last || !((*first >= '0' && *first <= '9') || *first == '.')) return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

std::int16_t readDatabaseVersion(const std::string& folder) {
    std::optional<std::string> item;
    {
        std::ifstream in;
        if (openDatabaseFile(folder, in)) return -1;
        for (int i = 0; i < 4; ++i) {
            item = readItem(in);
            if (!item || in.bad()) return -1;
        }
    }
    const std::optional<double> number = readNumber(*item);
    if (!number || !std::isfinite(*number)) return -1;
    // nearbyint rounds in the default mode: to nearest, a half to the even neighbour.
    const double rounded = std::nearbyint(*number);
    if (rounded < -32768 || rounded > 32767) return -1;
    return static_cast<std::int16_t>(rounded);
}

}  // namespace fs
