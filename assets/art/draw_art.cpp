// Draws the club's own art: the crest, the four player portraits and the program icon.
// Halmoor FC is our own club; nothing here copies any real club's marks.
// Usage: draw_art IMAGES [ICONS]
//   IMAGES: crest.png, player1.png .. player4.png, fixturesaver.png (the dialog's window icon)
//   ICONS:  crest-16.png .. crest-256.png, crest.svg and installer.png (assets/art/make-icons.sh
//           turns them into the Windows icon file and the installer's bitmap)
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const QColor kGreen(22, 84, 52);
const QColor kGold(226, 176, 58);
const QColor kHeather(142, 88, 150);
const QColor kCream(246, 238, 218);

// One outline of a picture: filled with `brush`, drawn round with `pen`, and kept inside the
// picture's clip when `clipped`. A picture made of these paints on a QPainter and writes itself
// as SVG from the same shapes, so the scalable icon is the raster art and no copy of it.
struct Shape {
    QPainterPath path;
    QPen pen = Qt::NoPen;
    QBrush brush = Qt::NoBrush;
    bool clipped = false;
};

struct Picture {
    std::vector<Shape> shapes;
    QPainterPath clip;

    void add(QPainterPath path, QPen pen, QBrush brush, bool clipped = false) {
        shapes.push_back({std::move(path), std::move(pen), std::move(brush), clipped});
    }
    void paint(QPainter& p) const {
        p.setRenderHint(QPainter::Antialiasing);
        for (const Shape& shape : shapes) {
            p.save();
            if (shape.clipped) p.setClipPath(clip);
            p.setPen(shape.pen);
            p.setBrush(shape.brush);
            p.drawPath(shape.path);
            p.restore();
        }
    }
};

QPainterPath polygonPath(const QPolygonF& polygon) {
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

QPainterPath ellipsePath(QPointF centre, double radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath linePath(QPointF from, QPointF to) {
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

// Text as the outlines of its glyphs, centred in `box`: an icon must not depend on the fonts of
// the machine that shows it.
QPainterPath textPath(const QString& text, const QFont& font, QRectF box) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const double baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    path.translate(box.center().x() - width / 2, baseline);
    return path;
}

QPainterPath shield(QRectF r) {
    QPainterPath p;
    p.moveTo(r.left(), r.top());
    p.lineTo(r.right(), r.top());
    p.lineTo(r.right(), r.top() + r.height() * 0.45);
    p.cubicTo(r.right(), r.top() + r.height() * 0.78, r.center().x() + r.width() * 0.2, r.bottom() - r.height() * 0.08,
              r.center().x(), r.bottom());
    p.cubicTo(r.center().x() - r.width() * 0.2, r.bottom() - r.height() * 0.08, r.left(),
              r.top() + r.height() * 0.78, r.left(), r.top() + r.height() * 0.45);
    p.closeSubpath();
    return p;
}

void addBall(Picture& picture, QPointF centre, double radius) {
    picture.add(ellipsePath(centre, radius), QPen(Qt::black, radius * 0.08), Qt::white);
    // A pentagon in the middle and five half patches at the rim.
    QPolygonF pentagon;
    for (int i = 0; i < 5; ++i) {
        const double a = (-90 + i * 72) * 3.14159265 / 180;
        pentagon << centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.38;
    }
    picture.add(polygonPath(pentagon), QPen(Qt::black, radius * 0.08), Qt::black);
    for (int i = 0; i < 5; ++i) {
        const double a = (-90 + i * 72) * 3.14159265 / 180;
        picture.add(linePath(pentagon[i], centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.95),
                    QPen(Qt::black, radius * 0.07), Qt::NoBrush);
    }
}

// The crest: a green shield with a gold rim, the moor and its heather, a ball rising over
// it, the club's name on a ribbon and the year it was founded. Its design box is 181 x 161
// units; `area` is where that box goes. Small icons leave the `lettering` out: it would be a blur.
Picture crest(QRectF area, bool withBackground, bool lettering = true) {
    Picture picture;
    if (withBackground) {
        QPainterPath background;
        background.addRect(area);
        picture.add(background, Qt::NoPen, Qt::black);
    }
    const double s = area.height() / 161.0;
    const QRectF r(area.center().x() - 62 * s, area.top() + 4 * s, 124 * s, 132 * s);
    picture.add(shield(r), QPen(kGold, 6 * s), kGreen);
    picture.clip = shield(r.adjusted(3 * s, 3 * s, -3 * s, -3 * s));
    // The moor: two rolling hills, the nearer one in heather.
    QPainterPath far;
    far.moveTo(r.left(), r.top() + 80 * s);
    far.cubicTo(r.left() + 40 * s, r.top() + 58 * s, r.left() + 80 * s, r.top() + 92 * s, r.right(), r.top() + 66 * s);
    far.lineTo(r.right(), r.bottom());
    far.lineTo(r.left(), r.bottom());
    far.closeSubpath();
    picture.add(far, Qt::NoPen, QColor(46, 120, 72), true);
    QPainterPath nearHill;
    nearHill.moveTo(r.left(), r.top() + 100 * s);
    nearHill.cubicTo(r.left() + 50 * s, r.top() + 82 * s, r.left() + 90 * s, r.top() + 108 * s, r.right(),
                     r.top() + 92 * s);
    nearHill.lineTo(r.right(), r.bottom());
    nearHill.lineTo(r.left(), r.bottom());
    nearHill.closeSubpath();
    picture.add(nearHill, Qt::NoPen, kHeather, true);
    for (int i = 0; i < 9; ++i) {
        const double x = r.left() + (14 + i * 12) * s;
        picture.add(linePath(QPointF(x, r.top() + 112 * s), QPointF(x + 3 * s, r.top() + 104 * s)),
                    QPen(kCream, 1.2 * s), Qt::NoBrush, true);
    }
    addBall(picture, QPointF(r.center().x(), r.top() + 48 * s), 20 * s);
    // Gold stars of the two league titles.
    for (int side : {-1, 1}) {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double a = (-90 + i * 36) * 3.14159265 / 180;
            const double len = (i % 2 ? 3.2 : 8.0) * s;
            star << QPointF(r.center().x() + side * 40 * s, r.top() + 20 * s) + QPointF(std::cos(a), std::sin(a)) * len;
        }
        picture.add(polygonPath(star), Qt::NoPen, kGold);
    }
    // The ribbon across the foot of the shield.
    const QRectF ribbon(area.center().x() - 80 * s, area.top() + 118 * s, 160 * s, 26 * s);
    QPainterPath band;
    band.moveTo(ribbon.left(), ribbon.top() + 4 * s);
    band.quadTo(ribbon.center().x(), ribbon.top() - 6 * s, ribbon.right(), ribbon.top() + 4 * s);
    band.lineTo(ribbon.right() - 8 * s, ribbon.center().y() + 4 * s);
    band.lineTo(ribbon.right(), ribbon.bottom());
    band.quadTo(ribbon.center().x(), ribbon.bottom() - 10 * s, ribbon.left(), ribbon.bottom());
    band.lineTo(ribbon.left() + 8 * s, ribbon.center().y() + 4 * s);
    band.closeSubpath();
    picture.add(band, QPen(QColor(120, 80, 10), 1.5 * s), kGold);
    if (!lettering) return picture;
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setBold(true);
    font.setPixelSize(static_cast<int>(15 * s));
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    picture.add(textPath(QStringLiteral("HALMOOR FC"), font, ribbon.adjusted(0, 0, 0, -3 * s)), Qt::NoPen, kGreen);
    font.setPixelSize(static_cast<int>(9 * s));
    picture.add(textPath(QStringLiteral("EST. 1894"), font, QRectF(r.left(), r.top() + 64 * s, r.width(), 14 * s)),
                Qt::NoPen, kGold);
    return picture;
}

struct Player {
    QColor skin, hair;
    int hairStyle;  // 0 short, 1 curly, 2 shaved, 3 long with band
    int number;
    bool beard;
};

// A portrait against the floodlit night: head and shoulders in the green and gold home shirt
// with the squad number on the chest.
void drawPlayer(QPainter& p, const Player& pl, QSize size) {
    const double w = size.width(), h = size.height();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(18, 30, 62));
    sky.setColorAt(0.7, QColor(10, 14, 30));
    sky.setColorAt(1, QColor(4, 6, 12));
    p.fillRect(QRectF(0, 0, w, h), sky);
    for (double x : {w * 0.15, w * 0.85}) {
        QRadialGradient light(QPointF(x, h * 0.08), w * 0.3);
        light.setColorAt(0, QColor(255, 250, 220, 200));
        light.setColorAt(1, QColor(255, 250, 220, 0));
        p.fillRect(QRectF(0, 0, w, h * 0.4), light);
    }
    // Shoulders and shirt.
    QPainterPath shirt;
    shirt.moveTo(0, h);
    shirt.lineTo(0, h * 0.78);
    shirt.cubicTo(w * 0.05, h * 0.66, w * 0.25, h * 0.63, w * 0.36, h * 0.61);
    shirt.lineTo(w * 0.64, h * 0.61);
    shirt.cubicTo(w * 0.75, h * 0.63, w * 0.95, h * 0.66, w, h * 0.78);
    shirt.lineTo(w, h);
    shirt.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPath(shirt);
    p.setBrush(kGold);
    p.drawRect(QRectF(0, h * 0.80, w * 0.1, h * 0.2));
    p.drawRect(QRectF(w * 0.9, h * 0.80, w * 0.1, h * 0.2));
    // Neck and the gold V collar.
    p.setBrush(pl.skin.darker(112));
    p.drawRoundedRect(QRectF(w * 0.40, h * 0.47, w * 0.20, h * 0.17), 6, 6);
    QPolygonF collar;
    collar << QPointF(w * 0.34, h * 0.61) << QPointF(w * 0.5, h * 0.71) << QPointF(w * 0.66, h * 0.61)
           << QPointF(w * 0.60, h * 0.61) << QPointF(w * 0.5, h * 0.665) << QPointF(w * 0.40, h * 0.61);
    p.setBrush(kGold);
    p.drawPolygon(collar);
    // Head.
    const QRectF head(w * 0.29, h * 0.17, w * 0.42, h * 0.36);
    if (pl.hairStyle == 3) {
        p.setBrush(pl.hair);
        p.drawRoundedRect(QRectF(head.left() - w * 0.03, head.top() - h * 0.02, head.width() + w * 0.06,
                                 head.height() * 0.95), 18, 18);
    }
    p.setBrush(pl.skin);
    p.drawEllipse(QRectF(head.left() - w * 0.035, head.center().y() - h * 0.03, w * 0.07, h * 0.07));
    p.drawEllipse(QRectF(head.right() - w * 0.035, head.center().y() - h * 0.03, w * 0.07, h * 0.07));
    p.drawEllipse(head);
    p.setBrush(pl.hair);
    switch (pl.hairStyle) {
        case 0: {
            QPainterPath hair;
            hair.moveTo(head.left(), head.top() + head.height() * 0.42);
            hair.cubicTo(head.left() - 2, head.top() - 6, head.right() + 2, head.top() - 6, head.right(),
                         head.top() + head.height() * 0.42);
            hair.cubicTo(head.right() - 6, head.top() + 10, head.left() + 12, head.top() + 14, head.left(),
                         head.top() + head.height() * 0.42);
            p.drawPath(hair);
            break;
        }
        case 1:
            for (int i = 0; i < 9; ++i) {
                const double x = head.left() + 4 + i * (head.width() - 8) / 8;
                const double y = head.top() + 4 + ((i % 2) ? 3 : 0) + std::abs(i - 4) * 2.2;
                p.drawEllipse(QPointF(x, y), 8, 8);
            }
            break;
        case 2:
            p.setBrush(pl.hair.lighter(140));
            p.drawChord(head.adjusted(1, 1, -1, 0), 20 * 16, 140 * 16);
            break;
        case 3:
            p.setBrush(pl.hair);
            p.drawChord(head.adjusted(-1, -2, 1, 0), 10 * 16, 160 * 16);
            p.setBrush(kGold);
            p.drawRect(QRectF(head.left() + 2, head.top() + head.height() * 0.18, head.width() - 4, 4));
            break;
        default:
            break;
    }
    // Face.
    p.setBrush(QColor(30, 24, 20));
    const double eyeY = head.top() + head.height() * 0.50;
    p.drawEllipse(QPointF(head.center().x() - head.width() * 0.18, eyeY), 2.6, 2.2);
    p.drawEllipse(QPointF(head.center().x() + head.width() * 0.18, eyeY), 2.6, 2.2);
    p.setPen(QPen(pl.hair.darker(110), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(head.center().x() - head.width() * 0.27, eyeY - 7), QPointF(head.center().x() - head.width() * 0.09, eyeY - 8));
    p.drawLine(QPointF(head.center().x() + head.width() * 0.09, eyeY - 8), QPointF(head.center().x() + head.width() * 0.27, eyeY - 7));
    p.setPen(QPen(pl.skin.darker(135), 1.6));
    p.drawLine(QPointF(head.center().x(), eyeY + 3), QPointF(head.center().x() - 2, eyeY + 11));
    if (pl.beard) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(pl.hair.red(), pl.hair.green(), pl.hair.blue(), 150));
        p.drawChord(head.adjusted(3, 0, -3, -1), 200 * 16, 140 * 16);
    }
    p.setPen(QPen(QColor(120, 40, 40), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(head.center().x() - 10, eyeY + 8, 20, 10), 200 * 16, 140 * 16);
    // Squad number on the chest.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(static_cast<int>(h * 0.15));
    p.setFont(font);
    p.setPen(kGold);
    p.drawText(QRectF(0, h * 0.74, w, h * 0.24), Qt::AlignCenter, QString::number(pl.number));
}

// The crest as a square icon of `size` pixels, as large as the square allows.
Picture crestIcon(int size) {
    // The crest's outer edges in its design units: the ribbon and its outline across, the rim of
    // the shield to the foot of the ribbon down.
    const double across = 162, top = 1, bottom = 145;
    const double s = size / across;
    const double areaTop = size / 2.0 - (top + bottom) / 2 * s;
    return crest(QRectF(size / 2.0 - 90.5 * s, areaTop, 181 * s, 161 * s), false, size >= 48);
}

QString number(double value) { return QString::number(value, 'g', 6); }

QString colour(const QColor& c) { return c.name(QColor::HexRgb); }

// SVG path data of a QPainterPath (quadratic segments are already cubic ones in it).
QString pathData(const QPainterPath& path) {
    QString d;
    QPointF start;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const bool lastOfSubpath = i + 1 == path.elementCount() || path.elementAt(i + 1).isMoveTo();
        if (e.isMoveTo()) {
            start = e;
            d += QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
        } else if (e.isLineTo()) {
            // A closed subpath ends on its start: SVG closes it so that a stroke joins there.
            d += lastOfSubpath && QPointF(e) == start ? QStringLiteral("Z")
                                                      : QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
        } else if (e.isCurveTo()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(end.x), number(end.y));
            i += 2;
        }
    }
    return d;
}

QString svgAttributes(const Shape& shape) {
    QString a;
    a += shape.brush.style() == Qt::NoBrush ? QStringLiteral(" fill=\"none\"")
                                            : QStringLiteral(" fill=\"%1\"").arg(colour(shape.brush.color()));
    if (shape.path.fillRule() == Qt::OddEvenFill) a += QStringLiteral(" fill-rule=\"evenodd\"");
    if (shape.pen.style() == Qt::NoPen) return a;
    const char* cap = shape.pen.capStyle() == Qt::FlatCap ? "butt" : shape.pen.capStyle() == Qt::RoundCap ? "round" : "square";
    const char* join = shape.pen.joinStyle() == Qt::MiterJoin ? "miter" : shape.pen.joinStyle() == Qt::RoundJoin ? "round" : "bevel";
    a += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linecap=\"%3\" stroke-linejoin=\"%4\"")
             .arg(colour(shape.pen.color()), number(shape.pen.widthF()), QLatin1String(cap), QLatin1String(join));
    return a;
}

QString svg(const Picture& picture, int size, const QString& title) {
    QString out = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n"
                      "<title>%2</title>\n")
                      .arg(size)
                      .arg(title);
    if (!picture.clip.isEmpty())
        out += QStringLiteral("<defs><clipPath id=\"clip\"><path d=\"%1\"/></clipPath></defs>\n").arg(pathData(picture.clip));
    for (const Shape& shape : picture.shapes) {
        out += QStringLiteral("<path d=\"%1\"%2%3/>\n")
                   .arg(pathData(shape.path), svgAttributes(shape),
                        shape.clipped ? QStringLiteral(" clip-path=\"url(#clip)\"") : QString());
    }
    return out + QStringLiteral("</svg>\n");
}

// The picture of the installer's welcome and finish pages, 164 x 314 pixels as the pages show it:
// the crest on the club's green, and what the program is.
QImage installerPicture() {
    QImage image(164, 314, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient green(0, 0, 0, image.height());
    green.setColorAt(0, kGreen.darker(160));
    green.setColorAt(1, kGreen);
    p.fillRect(image.rect(), green);
    p.fillRect(QRectF(image.width() - 4, 0, 4, image.height()), kGold);
    crest(QRectF(0, 36, 160, 142), false).paint(p);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setBold(true);
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(kGold);
    p.drawText(QRectF(0, 196, 160, 22), Qt::AlignCenter, QStringLiteral("FAN"));
    p.drawText(QRectF(0, 218, 160, 22), Qt::AlignCenter, QStringLiteral("SCREENSAVER"));
    p.setPen(QPen(kGold, 1.5));
    p.drawLine(QPointF(40, 250), QPointF(120, 250));
    return image;
}

bool save(const QImage& image, const QString& path) {
    if (image.save(path)) return true;
    std::fprintf(stderr, "draw_art: cannot write %s\n", qPrintable(path));
    return false;
}

QImage icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    crestIcon(size).paint(p);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: draw_art IMAGES [ICONS]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = true;

    // 181 x 161 and 124 x 186 pixels: the crest and portraits at their design sizes at 96 DPI.
    QImage crestImage(181, 161, QImage::Format_RGB32);
    {
        QPainter p(&crestImage);
        crest(QRectF(0, 0, 181, 161), true).paint(p);
    }
    ok &= save(crestImage, folder + QStringLiteral("/crest.png"));

    const Player players[4] = {
        {QColor(241, 200, 170), QColor(92, 58, 30), 0, 1, false},
        {QColor(140, 92, 62), QColor(24, 18, 14), 1, 9, false},
        {QColor(224, 172, 138), QColor(200, 120, 50), 3, 7, true},
        {QColor(96, 62, 42), QColor(20, 16, 12), 2, 4, true},
    };
    for (int i = 0; i < 4; ++i) {
        QImage portrait(124, 186, QImage::Format_RGB32);
        {
            QPainter p(&portrait);
            drawPlayer(p, players[i], portrait.size());
        }
        ok &= save(portrait, folder + QStringLiteral("/player%1.png").arg(i + 1));
    }

    // The settings dialog's window icon.
    ok &= save(icon(64), folder + QStringLiteral("/fixturesaver.png"));
    if (argc < 3) return ok ? 0 : 1;

    // The programs' icons: the sizes of the desktop's icon themes and of Windows' icon files,
    // the scalable one, and the installer's picture.
    const QString icons = QString::fromLocal8Bit(argv[2]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok &= save(icon(size), icons + QStringLiteral("/crest-%1.png").arg(size));
    QFile scalable(icons + QStringLiteral("/crest.svg"));
    if (scalable.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ok &= scalable.write(svg(crestIcon(256), 256, QStringLiteral("Halmoor FC crest")).toUtf8()) > 0;
    } else {
        std::fprintf(stderr, "draw_art: cannot write %s\n", qPrintable(scalable.fileName()));
        ok = false;
    }
    ok &= save(installerPicture(), icons + QStringLiteral("/installer.png"));
    return ok ? 0 : 1;
}
