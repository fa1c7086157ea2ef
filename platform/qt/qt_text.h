// How the portable code's texts, fonts, colours and twips meet Qt.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QScreen;

#include <string>

#include "platform/form.h"
#include "platform/platform.h"

namespace fs::qt {

// A label's or caption's bytes (Windows-1252) as the text drawn: every CR LF, lone CR or lone
// LF is one line break.
QString displayText(const std::string& bytes);

// A control's text as the portable code keeps it: Windows-1252, line breaks as CR LF.
std::string codePageText(const QString& text);

// A caption with "&" access keys, for a control that shows them (Qt takes the same marks);
// `accessKeys` false doubles every "&" so it is shown as it stands.
QString captionText(const std::string& bytes, bool accessKeys);
// A label's caption: with access keys the marks are dropped ("&&" stays one "&").
QString labelText(const std::string& bytes, bool accessKeys);

// True for a font whose characters are symbols by code (Wingdings): drawn from a Unicode
// symbol font through `symbolText`.
bool isSymbolFont(const std::string& fontName);
QString symbolText(const std::string& bytes);

// The font that draws and measures `font`. A missing Verdana or Arial becomes Liberation Sans,
// other missing families fontconfig's substitutes; "MS Sans Serif", the old dialog font,
// becomes the desktop's.
QFont toQFont(const Font& font);

// An RGB colour, or a system colour from the palette (4 menu background, 8 window text, ...).
QColor toQColor(Colour colour, const QPalette& palette);

// Twips per device-independent pixel of a screen (1440 / its logical DPI).
struct TwipsScale {
    double x = 15, y = 15;
    static TwipsScale ofPrimaryScreen();
    static TwipsScale of(const QScreen* screen);
    int toPixelsX(double twips) const;
    int toPixelsY(double twips) const;
    // Sizes round up, so a text measured in twips fits the widget that draws it.
    int toPixelWidth(double twips) const;
    int toPixelHeight(double twips) const;
};

}  // namespace fs::qt
