/*
 * Derives the field order from where each letter first occurs.
 */
#include "platform/date_order.h"

namespace fs {

DateOrder dateOrderOfPattern(const std::string& pattern) {
    const auto d = pattern.find('d');
    const auto m = pattern.find('M');
    const auto y = pattern.find('y');
    if (d == std::string::npos || m == std::string::npos || y == std::string::npos) return DateOrder::MDY;
    // "yyyy-MM-dd" has y at 0, M at 5 and d at 8: year first.
    if (y < m && m < d) return DateOrder::YMD;
    if (d < m) return DateOrder::DMY;
    return DateOrder::MDY;
}

}  // namespace fs
