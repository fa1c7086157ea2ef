// Draws the club's own art: the crest, the four player portraits and the program icon.
// Halmoor FC is our own club; nothing here copies any real club's marks.
// Usage: draw_art FOLDER   (writes crest.png, player1.png .. player4.png, fixturesaver.png)
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <cstdlib>

namespace {

const QColor kGreen(22, 84, 52);
const QColor kGold(226, 176, 58);
const QColor kHeather(142, 88, 150);
const QColor kCream(246, 238, 218);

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

void drawBall(QPainter& p, QPointF centre, double radius) {
    p.setPen(QPen(Qt::black, radius * 0.08));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius, radius);
    // A pentagon in the middle and five half patches at the rim.
    QPolygonF pentagon;
    for (int i = 0; i < 5; ++i) {
        const double a = (-90 + i * 72) * 3.14159265 / 180;
        pentagon << centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.38;
    }
    p.setBrush(Qt::black);
    p.drawPolygon(pentagon);
    p.setPen(QPen(Qt::black, radius * 0.07));
    for (int i = 0; i < 5; ++i) {
        const double a = (-90 + i * 72) * 3.14159265 / 180;
        p.drawLine(pentagon[i], centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.95);
    }
}

// The crest: a green shield with a gold rim, the moor and its heather, a ball rising over
// it, the club's name on a ribbon and the year it was founded.
void drawCrest(QPainter& p, QRectF area, bool withBackground) {
    if (withBackground) p.fillRect(area, Qt::black);
    const double s = area.height() / 161.0;
    const QRectF r(area.center().x() - 62 * s, area.top() + 4 * s, 124 * s, 132 * s);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kGold, 6 * s));
    p.setBrush(kGreen);
    p.drawPath(shield(r));
    p.save();
    p.setClipPath(shield(r.adjusted(3 * s, 3 * s, -3 * s, -3 * s)));
    // The moor: two rolling hills, the nearer one in heather.
    QPainterPath far;
    far.moveTo(r.left(), r.top() + 80 * s);
    far.cubicTo(r.left() + 40 * s, r.top() + 58 * s, r.left() + 80 * s, r.top() + 92 * s, r.right(), r.top() + 66 * s);
    far.lineTo(r.right(), r.bottom());
    far.lineTo(r.left(), r.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 120, 72));
    p.drawPath(far);
    QPainterPath nearHill;
    nearHill.moveTo(r.left(), r.top() + 100 * s);
    nearHill.cubicTo(r.left() + 50 * s, r.top() + 82 * s, r.left() + 90 * s, r.top() + 108 * s, r.right(),
                     r.top() + 92 * s);
    nearHill.lineTo(r.right(), r.bottom());
    nearHill.lineTo(r.left(), r.bottom());
    p.setBrush(kHeather);
    p.drawPath(nearHill);
    p.setPen(QPen(kCream, 1.2 * s));
    for (int i = 0; i < 9; ++i) {
        const double x = r.left() + (14 + i * 12) * s;
        p.drawLine(QPointF(x, r.top() + 112 * s), QPointF(x + 3 * s, r.top() + 104 * s));
    }
    p.restore();
    drawBall(p, QPointF(r.center().x(), r.top() + 48 * s), 20 * s);
    // Gold stars of the two league titles.
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    for (int side : {-1, 1}) {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double a = (-90 + i * 36) * 3.14159265 / 180;
            const double len = (i % 2 ? 3.2 : 8.0) * s;
            star << QPointF(r.center().x() + side * 40 * s, r.top() + 20 * s) + QPointF(std::cos(a), std::sin(a)) * len;
        }
        p.drawPolygon(star);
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
    p.setPen(QPen(QColor(120, 80, 10), 1.5 * s));
    p.setBrush(kGold);
    p.drawPath(band);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setBold(true);
    font.setPixelSize(static_cast<int>(15 * s));
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    p.setFont(font);
    p.setPen(kGreen);
    p.drawText(ribbon.adjusted(0, 0, 0, -3 * s), Qt::AlignCenter, QStringLiteral("HALMOOR FC"));
    font.setPixelSize(static_cast<int>(9 * s));
    p.setFont(font);
    p.setPen(kGold);
    p.drawText(QRectF(r.left(), r.top() + 64 * s, r.width(), 14 * s), Qt::AlignCenter, QStringLiteral("EST. 1894"));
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

bool save(const QImage& image, const QString& path) {
    if (image.save(path)) return true;
    std::fprintf(stderr, "draw_art: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_art FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = true;

    // 181 x 161 and 124 x 186 pixels: the crest and portraits at their design sizes at 96 DPI.
    QImage crest(181, 161, QImage::Format_RGB32);
    {
        QPainter p(&crest);
        drawCrest(p, QRectF(0, 0, 181, 161), true);
    }
    ok &= save(crest, folder + QStringLiteral("/crest.png"));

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

    QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    {
        QPainter p(&icon);
        drawCrest(p, QRectF(0, 0, 64, 58), false);
    }
    ok &= save(icon, folder + QStringLiteral("/fixturesaver.png"));
    return ok ? 0 : 1;
}
