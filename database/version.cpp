#include "database/version.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <streambuf>

#include "database/database_file.h"
#include "database/lines.h"
#include "startup/settings_files.h"

namespace fs {

namespace {

// The first four lines of a database are short. The probe reads no further into the file than
// four of the longest lines the loader keeps, so one huge line costs no memory; four items not
// complete within that reach make the version unreadable.
constexpr std::size_t kProbeReach = 4 * (LineReader::DefaultMaxLength + 2);

// The bytes of another buffer up to a limit, then the end of the file; tells when the other
// buffer had more to give.
class PrefixBuffer final : public std::streambuf {
public:
    PrefixBuffer(std::streambuf& source, std::size_t limit) : source_(source), left_(limit) {}
    bool cut() const { return cut_; }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (left_ == 0) {
            cut_ = !traits_type::eq_int_type(source_.sgetc(), traits_type::eof());
            return traits_type::eof();
        }
        const std::streamsize n =
            source_.sgetn(chunk_, static_cast<std::streamsize>(std::min(left_, sizeof chunk_)));
        if (n <= 0) return traits_type::eof();
        left_ -= static_cast<std::size_t>(n);
        setg(chunk_, chunk_, chunk_ + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::streambuf& source_;
    std::size_t left_;
    bool cut_ = false;
    char chunk_[4096];
};

// An item that reads as a decimal number: optional sign, digits with an optional fraction,
// optional exponent. Read without the user's locale, so "2.5" is two and a half everywhere.
std::optional<double> readVersionNumber(const std::string& item) {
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
        std::ifstream file;
        if (openDatabaseFile(folder, file)) return -1;
        PrefixBuffer prefix(*file.rdbuf(), kProbeReach);
        std::istream in(&prefix);
        for (int i = 0; i < 4; ++i) {
            item = readItem(in);
            if (!item || in.bad()) return -1;
        }
        if (prefix.cut()) return -1;  // the fourth item may go on past the reach
    }
    const std::optional<double> number = readVersionNumber(*item);
    if (!number || !std::isfinite(*number)) return -1;
    // nearbyint rounds in the default mode: to nearest, a half to the even neighbour.
    const double rounded = std::nearbyint(*number);
    if (rounded < -32768 || rounded > 32767) return -1;
    return static_cast<std::int16_t>(rounded);
}

}  // namespace fs
