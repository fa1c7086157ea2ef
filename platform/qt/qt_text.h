// How the portable code's texts, fonts, colours and twips meet Qt.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPalette>
#include <QString>
#include <QTextLayout>

class QPainter;
class QScreen;

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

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

// The characters a label in a symbol face (Font::isSymbol) draws for its codes. Wingdings is
// drawn as the Unicode symbols of the same meaning, in a font that has them. Any other symbol
// face is drawn by its own glyphs, which a symbol font keeps at U+F020..U+F0FF (as Windows
// draws it); where the face is missing, those codes draw as the missing-glyph box, never as
// another face's symbol or a code page letter. Line breaks stay line breaks.
QString symbolText(const Font& font, const std::string& bytes);

// The font that draws and measures `font`. A missing Verdana or Arial becomes Liberation Sans,
// other missing families fontconfig's substitutes; "MS Sans Serif", the old dialog font,
// becomes the desktop's.
QFont toQFont(const Font& font);

// Each font the program asks for, found once (through toQFont) and kept with its metrics for the
// platform's life: the rotation's two families in fifteen sizes, bold or not, are then drawn
// and measured again without asking the font system. Keyed by the font asked for, not by the
// family that stands in for it.
class FontStore {
public:
    struct Kept {
        QFont font;
        QFontMetricsF metrics;
    };
    const Kept& get(const Font& font);
    // The kept font for a painter to draw with, its engine found now. A painter draws with a copy
    // of its own, which holds the engine only while it paints: without the kept font holding it,
    // the font cache drops the engine, and every glyph rasterised in it, between two paints.
    const QFont& forPainter(const Font& font);
    // Whether forPainter has found the kept font's engine.
    bool hasEngine(const Font& font) const;

private:
    struct Entry {
        Kept kept;
        bool engine = false;
    };
    Entry& entryOf(const Font& font);
    std::map<std::tuple<std::string, double, bool, bool>, std::unique_ptr<Entry>> fonts_;
};

// A label's text laid out once, as QPainter::drawText lays it out for a label that does not wrap
// (a line per text line, tabs as blanks): `size` is the size drawText reports, and drawLaidOut
// draws it without laying it out again.
//
// A text with a line of more than kPart characters (a database line at the caps is 65,535) is not
// kept shaped whole: its shaped glyphs would take tens of bytes a character. Qt shapes a line
// kPart characters at a time (its longest item), so the line is measured one such part at a
// time, on the same boundaries, and gives the same advances as the whole; only the parts a paint
// shows are shaped then.
struct LaidOutText {
    static constexpr qsizetype kPart = 8192;

    QTextLayout layout;  // the whole text; empty where it is kept in parts
    QSizeF size;         // pixels

    // Kept in parts: the text as shown and its font, and each line's place and parts.
    struct Line {
        qsizetype start = 0, length = 0;
        qreal y = 0;
        std::vector<qreal> partX;  // where each part begins; then where the last one ends (the advance)
    };
    QString text;
    QFont font;
    std::vector<Line> lines;
};
std::shared_ptr<const LaidOutText> layOut(const QString& text, const QFont& font);
// Draws into `rect` as drawText(rect, alignment | Qt::AlignTop, text) would, only the glyphs
// that fall within `clip`: of a line far wider than the screen, only what is seen.
void drawLaidOut(QPainter& painter, const LaidOutText& text, const QRectF& rect, Qt::Alignment alignment,
                 const QRectF& clip);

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
