// The number at the start of a text, as the delay box reads it: blanks, tabs and line feeds
// anywhere are skipped; sign, digits with one decimal point, exponent E or D, or the radix
// prefixes &H and &O; reading stops at the first character that does not fit.
#pragma once

#include <string>

namespace fs {

// The value; 0 when the text has no number at its start; plus or minus infinity for a number
// too large for a double (which every range check then rejects).
double readLeadingNumber(const std::string& text);

}  // namespace fs
