// The one caption rule of the single-instance test: two captions are the same when they are
// equal regardless of case, as Windows' own search (FindWindow) compares them. Otherwise the
// match is exact: "Screensaver Main Form 2" is another caption.
#pragma once

#include <string>

namespace fs {

// Captions in the program's Windows-1252 text: letters of either case compare equal, the
// accented ones included (É and é, Š and š, Ÿ and ÿ).
bool sameCaption(const std::string& a, const std::string& b);

}  // namespace fs
