/*
 * Turns byte texts into UTF-16 and draws or measures them with cached GDI fonts, swapping in
 * another font where a symbol font cannot show a text. drawText and measureTextPixels both ask
 * drawnCharacters for the characters, then hand its standIn answer to FontCache::get, so that
 * characters and font match. That decision needs the font selected into the DC, since the glyph
 * lookup reads the DC's current font. The functions that select a font put the previous one back
 * before they return, so no cached font stays in a DC after its use.
 */
#include "platform/win32/gdi_text.h"

#include "platform/win32/dpi.h"
#include "platform/wingdings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace fs::win32 {

namespace {

// Folds case for the cache keys and name comparisons, as Windows matches face names without regard
// to case. The cast to unsigned char matters: tolower is undefined for the negative values a char
// above 0x7F can have.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Being called at all proves that a matching face exists; returning 0 ends the enumeration at the
// first one.
int CALLBACK faceFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

UINT drawFlags(const TextLayout& layout) {
    // DT_SINGLELINE is left out, so that CR LF in the text breaks the line.
    UINT flags = DT_TOP;
    if (layout.alignment == Alignment::Centre) flags |= DT_CENTER;
    else if (layout.alignment == Alignment::Right) flags |= DT_RIGHT;
    else flags |= DT_LEFT;
    if (layout.wordWrap) flags |= DT_WORDBREAK;
    if (!layout.accessKeys) flags |= DT_NOPREFIX;
    return flags;
}

// The face that draws stand-ins for symbols the system has no font for.
const char* fallbackFace(FontCache& fonts) {
    // The first face present wins; Arial is returned unchecked, and GDI's font mapper finds a
    // substitute if it is absent too.
    for (const char* face : {"Segoe UI Symbol", "Symbola", "DejaVu Sans"})
        if (fonts.hasFace(face)) return face;
    return "Arial";
}

// A text in a symbol font that the system lacks, or with a character the font has no glyph
// for, goes as Unicode in a font that has the symbols. The font is selected into `dc`.
bool needsStandIn(HDC dc, FontCache& fonts, const Font& font, const std::string& text) {
    if (!font.isSymbol()) return false;
    // Tested before the glyphs: for a missing face the DC holds a substitute font, whose glyphs
    // say nothing about the symbol font.
    if (!fonts.hasFace(font.name)) return true;
    if (text.empty()) return false;
    const std::wstring wide = textForFont(font, text);
    std::vector<WORD> glyphs(wide.size());
    if (GetGlyphIndicesW(dc, wide.c_str(), static_cast<int>(wide.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return false;
    for (std::size_t i = 0; i < wide.size(); ++i)
        if (glyphs[i] == 0xFFFF && wide[i] != L'\r' && wide[i] != L'\n') return true;
    return false;
}

// A symbol without a stand-in keeps its own code, which the stand-in font shows as a missing
// glyph: the code page's letter of the same byte would read as text that is not there.
std::wstring fallbackText(const Font& font, const std::string& text) {
    std::wstring out;
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        const std::wstring symbol = symbolFallback(font.name, code);
        out += symbol.empty() ? textForFont(font, std::string(1, c)) : symbol;
    }
    return out;
}

}  // namespace

std::wstring fromWindows1252(const std::string& text) {
    if (text.empty()) return {};
    // The first call only asks for the length. The size is passed explicitly, so no terminator is
    // counted; a size of 0 would make the call fail, hence the early return above.
    const int n = MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(0, n)), L'\0');
    if (n > 0) MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string toWindows1252(const std::wstring& text) {
    if (text.empty()) return {};
    // Without WC_NO_BEST_FIT_CHARS the system would put a similar-looking character in place of
    // one the code page lacks, instead of "?".
    const int n = WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr,
                                      0, "?", nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(0, n)), '\0');
    if (n > 0)
        WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), bytes.data(), n,
                            "?", nullptr);
    return bytes;
}

std::wstring textForFont(const Font& font, const std::string& text) {
    if (!font.isSymbol()) return fromWindows1252(text);
    // A symbol font's codes are its glyphs, at U+F020..U+F0FF; controls below a blank stay.
    std::wstring wide;
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        // For example 'A' (0x41) becomes U+F041, while CR (0x0D) stays 0x0D and still breaks the
        // line.
        wide += static_cast<wchar_t>(code < 0x20 ? code : 0xF000 + code);
    }
    return wide;
}

// 1440 twips make an inch. The result is rounded to the nearest pixel, halves away from zero: 100
// twips at 96 DPI are 6.67, so 7 pixels; 15 twips at 144 DPI are 1.5, so 2.
int twipsToPixels(double twips, int dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }

// Keeps the fraction, but cannot restore what twipsToPixels rounded away: 100 twips become 7
// pixels at 96 DPI, and those give back 105.
double pixelsToTwips(int pixels, int dpi) { return pixels * 1440.0 / dpi; }

std::wstring symbolFallback(const std::string& fontName, unsigned char code) {
    if (lower(fontName) != "wingdings") return {};
    // A stand-in is one UTF-16 unit, as every other character the text's drawing takes.
    const char16_t symbol = wingdingsSymbolInBmp(code);
    return symbol ? std::wstring(1, static_cast<wchar_t>(symbol)) : std::wstring();
}

FontCache::~FontCache() {
    // GDI does not delete a font that is still selected into a DC, so callers must have deselected
    // these before the cache goes.
    for (auto& [key, font] : fonts_) DeleteObject(font);
}

bool FontCache::hasFace(const std::string& name) {
    auto it = faces_.find(lower(name));
    if (it != faces_.end()) return it->second;
    LOGFONTA lf{};
    // Enumerates every character set, so symbol fonts are found as well as text fonts.
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, name.c_str(), LF_FACESIZE);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExA(dc, &lf, faceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    // A miss is remembered like a hit, so a font installed later stays unknown to this cache.
    faces_[lower(name)] = found;
    return found;
}

// The cache owns the returned handle: callers select it but must not delete it.
HFONT FontCache::get(const Font& font, int dpi, bool standIn) {
    const bool fallback = standIn || (font.isSymbol() && !hasFace(font.name));
    const std::string face = fallback ? fallbackFace(*this) : font.name;
    // Sizes in points to a hundredth, the finest step the portable code uses.
    const int centiPoints = static_cast<int>(std::lround(font.size * 100));
    const auto key = std::make_tuple(lower(face), centiPoints, font.bold, font.underline, dpi);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    if (!fallback && lower(face) == "ms sans serif") {
        // Face and height come from the message font; font.size takes part only in the key.
        LOGFONTW message = messageFont(dpi);
        message.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
        message.lfUnderline = font.underline ? TRUE : FALSE;
        HFONT created = CreateFontIndirectW(&message);
        fonts_[key] = created;
        return created;
    }
    LOGFONTA lf{};
    // A negative height asks for the character height without internal leading. With 72 points to
    // the inch, 8.25 points at 96 DPI give -11. The minimum of 1 matters because 0 would mean a
    // default height.
    lf.lfHeight = -std::max(1L, std::lround(font.size * dpi / 72.0));
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = font.underline ? TRUE : FALSE;
    lf.lfCharSet = static_cast<BYTE>(!fallback && font.isSymbol() ? SYMBOL_CHARSET : DEFAULT_CHARSET);
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynA(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    HFONT created = CreateFontIndirectA(&lf);
    fonts_[key] = created;
    return created;
}

DrawnText drawnCharacters(HDC dc, FontCache& fonts, const Font& font, int dpi, const std::string& text) {
    HGDIOBJ old = SelectObject(dc, fonts.get(font, dpi));
    const bool standIn = needsStandIn(dc, fonts, font, text);
    SelectObject(dc, old);
    return DrawnText{standIn ? fallbackText(font, text) : textForFont(font, text), standIn};
}

void drawText(HDC dc, FontCache& fonts, const Font& font, int dpi, COLORREF colour, const std::string& text,
              RECT rect, const TextLayout& layout) {
    const DrawnText drawn = drawnCharacters(dc, fonts, font, dpi, text);
    HGDIOBJ old = SelectObject(dc, fonts.get(font, dpi, drawn.standIn));
    // The background mode and the text colour stay set on the DC after the return; only the font
    // is restored.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, drawn.characters.c_str(), static_cast<int>(drawn.characters.size()), &rect, drawFlags(layout));
    SelectObject(dc, old);
}

SIZE measureTextPixels(HDC dc, FontCache& fonts, const Font& font, int dpi, const std::string& text) {
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT makes DrawTextW grow the rectangle instead of drawing. The default layout
    // neither wraps nor treats "&" as a prefix, so the width is that of the widest line, with each
    // "&" counted.
    const UINT flags = drawFlags(TextLayout{}) | DT_CALCRECT;
    if (text.empty()) {
        // An empty label is one line high, as the system's labels are.
        HGDIOBJ old = SelectObject(dc, fonts.get(font, dpi));
        // A blank supplies the line height; its width is dropped in the result.
        DrawTextW(dc, L" ", 1, &r, flags);
        SelectObject(dc, old);
        return SIZE{0, r.bottom - r.top};
    }
    const DrawnText drawn = drawnCharacters(dc, fonts, font, dpi, text);
    HGDIOBJ old = SelectObject(dc, fonts.get(font, dpi, drawn.standIn));
    DrawTextW(dc, drawn.characters.c_str(), static_cast<int>(drawn.characters.size()), &r, flags);
    SelectObject(dc, old);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace fs::win32
