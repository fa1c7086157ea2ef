// Wingdings codes as Unicode symbols of the same meaning: what the desktop adapters draw where
// the Wingdings font itself is not there to draw them.
#pragma once

namespace fs {

// The symbol for a Wingdings code, or 0 where the code has none.
char32_t wingdingsSymbol(unsigned char code);

// The symbol within the Basic Multilingual Plane, for a drawing that takes one UTF-16 unit a
// character: where the symbol lies outside it, a near one inside it; 0 where there is none.
char16_t wingdingsSymbolInBmp(unsigned char code);

}  // namespace fs
