// Fonts and text as the adapter draws them: one place creates a font for a given DPI, measures
// and draws, so a label's measured size is the size it takes on the screen.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/form.h"
#include "platform/win32/win32_headers.h"

namespace fs::win32 {

// Pixels of a twips value at a DPI, and back.
int twipsToPixels(double twips, int dpi);
double pixelsToTwips(int pixels, int dpi);

// The program's texts are Windows-1252 bytes whatever the system's ANSI code page is (Central
// European, Cyrillic, Asian, UTF-8), so they meet the system as UTF-16, converted from and to
// that code page explicitly. A character the code page lacks comes back as "?".
std::wstring fromWindows1252(const std::string& text);
std::string toWindows1252(const std::wstring& text);
// A text in `font` as drawn: Windows-1252, or a symbol font's own character codes (a symbol
// face is drawn with the symbol character set).
std::wstring textForFont(const Font& font, const std::string& text);

// Creates each font once per DPI and keeps it until the cache goes.
class FontCache {
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // With `standIn`, a font that has the Unicode symbols standing in for a symbol font.
    // "MS Sans Serif", the form model's default and the old dialog font, is the platform's
    // dialog font today: the system's message font at `dpi`, in the font's weight.
    HFONT get(const Font& font, int dpi, bool standIn = false);
    // Whether the system has a font of this exact face name.
    bool hasFace(const std::string& name);

private:
    std::map<std::tuple<std::string, int, bool, bool, int>, HFONT> fonts_;
    std::map<std::string, bool> faces_;
};

// How a label's text is drawn: alignment, wrapping and whether "&" marks an access key.
struct TextLayout {
    Alignment alignment = Alignment::Left;
    bool wordWrap = false;
    bool accessKeys = false;
};

// Draws `text` (Windows-1252 bytes, CR LF line breaks) into `rect` on `dc` with a
// transparent background. Characters of a symbol font that the system lacks, or whose glyphs
// the font lacks, are drawn as the nearest Unicode symbols in a font that has them.
void drawText(HDC dc, FontCache& fonts, const Font& font, int dpi, COLORREF colour, const std::string& text,
              RECT rect, const TextLayout& layout);

// The characters drawText draws for `text` in `font`: the text as textForFont gives it, or,
// where the symbol font or one of its glyphs is missing, the stand-ins in the stand-in font.
struct DrawnText {
    std::wstring characters;
    bool standIn = false;
};
DrawnText drawnCharacters(HDC dc, FontCache& fonts, const Font& font, int dpi, const std::string& text);

// The size in pixels that `text` takes on one line per text line, drawn as drawText draws it.
SIZE measureTextPixels(HDC dc, FontCache& fonts, const Font& font, int dpi, const std::string& text);

// The Unicode text that stands in for a character of a symbol font, or empty when none does.
std::wstring symbolFallback(const std::string& fontName, unsigned char code);

}  // namespace fs::win32
