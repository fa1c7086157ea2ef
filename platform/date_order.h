// The order of day, month and year in a short date pattern, as every desktop adapter reads the
// user's regional format.
#pragma once

#include <string>

namespace fs {

// Order of day, month and year in the user's regional short date format.
enum class DateOrder { DMY, MDY, YMD };

// The order of a pattern such as "dd/MM/yyyy" ('d', 'M' and 'y' mark the fields). A pattern
// lacking any of the three gives month-day-year, the system's own default order.
DateOrder dateOrderOfPattern(const std::string& pattern);

}  // namespace fs
