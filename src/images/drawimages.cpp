// Draws the program's built-in icons and writes them as PNG files.
// Run by hand after changing an icon; the PNG files are committed, so the
// build never needs this program.
//
// Usage: tolm-drawimages <output folder>

#include <QBrush>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <cmath>
#include <cstdio>

namespace {

// Each icon is drawn on a grid 100 units wide, whatever its size in pixels.
constexpr double GridWidth = 100.0;
constexpr double Pi = 3.14159265358979323846;

// Shared colours, so the icons look like one set.
const QColor Dark(0x2b, 0x2f, 0x36);
const QColor Silver(0xc9, 0xce, 0xd4);
const QColor SilverLine(0x6b, 0x72, 0x7a);
const QColor Blue(0x2f, 0x74, 0xc8);
const QColor BlueLine(0x17, 0x40, 0x78);
const QColor Green(0x34, 0xa8, 0x53);
const QColor GreenLine(0x1e, 0x6b, 0x30);
const QColor Red(0xdc, 0x32, 0x28);
const QColor RedLine(0x8e, 0x1a, 0x14);
const QColor Gold(0xf2, 0xb6, 0x32);
const QColor GoldLine(0x8a, 0x62, 0x12);

// Converts a length in the icon's pixels to grid units, so outlines stay about
// one pixel wide at every icon size, and two device pixels in the icon drawn
// at twice its size.
double px(const QPainter &p, double pixels)
{
    const QTransform &t = p.transform();
    return pixels / std::hypot(t.m11(), t.m12());
}

// Fills a path and draws its outline; an invalid line colour means no outline.
void shape(QPainter &p, const QPainterPath &path, const QBrush &fill, const QColor &line,
           double linePixels = 1.0)
{
    if (line.isValid())
        p.setPen(QPen(line, px(p, linePixels), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

void box(QPainter &p, const QRectF &r, double radius, const QColor &fill,
         const QColor &line = QColor())
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    shape(p, path, fill, line);
}

void disc(QPainter &p, const QPointF &centre, double radius, const QColor &fill,
          const QColor &line = QColor(), double linePixels = 1.0)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    shape(p, path, fill, line, linePixels);
}

// Strokes a path with a thick pen and a one pixel darker rim around it.
void thickStroke(QPainter &p, const QPainterPath &path, double width, const QColor &fill,
                 const QColor &rim)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rim, width + px(p, 2.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// A gear with square teeth and a round hole in the middle.
QPainterPath gear(const QPointF &centre, double outerRadius, double rootRadius, int teeth,
                  double holeRadius)
{
    QPolygonF outline;
    const double step = 2.0 * Pi / teeth;
    for (int i = 0; i < teeth; ++i) {
        const double a = i * step;
        // Flank up to the tip, the tip, flank down; the rest of the pitch is the gap.
        const double angles[4] = {a, a + step * 0.2, a + step * 0.5, a + step * 0.7};
        const double radii[4] = {rootRadius, outerRadius, outerRadius, rootRadius};
        for (int k = 0; k < 4; ++k)
            outline << centre + QPointF(std::cos(angles[k]), std::sin(angles[k])) * radii[k];
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    path.addEllipse(centre, holeRadius, holeRadius);
    return path;
}

// The white "i" of an information sign centred on (50, 50).
void letterI(QPainter &p)
{
    disc(p, QPointF(50, 27), 8.5, Qt::white);
    box(p, QRectF(42, 42, 16, 38), 4, Qt::white);
}

void drawUps(QPainter &p)
{
    box(p, QRectF(20, 5, 60, 90), 8, QColor(0x4a, 0x52, 0x5e), Dark);
    box(p, QRectF(28, 12, 44, 17), 3, QColor(0x9b, 0xe0, 0x7a), Dark);
    // Charged battery on the display.
    const QColor lcd(0x23, 0x4d, 0x1a);
    box(p, QRectF(36, 16, 24, 9), 1, Qt::transparent, lcd);
    box(p, QRectF(60, 18.5, 3, 4), 0.5, lcd);
    for (int i = 0; i < 3; ++i)
        box(p, QRectF(38.5 + i * 7, 18.5, 5, 4), 0, lcd);
    QPainterPath bolt;
    bolt.moveTo(57, 33);
    bolt.lineTo(34, 63);
    bolt.lineTo(48, 63);
    bolt.lineTo(42, 87);
    bolt.lineTo(67, 54);
    bolt.lineTo(53, 54);
    bolt.closeSubpath();
    shape(p, bolt, QColor(0xff, 0xcc, 0x00), QColor(0x8a, 0x5c, 0x00));
}

void drawConnect(QPainter &p)
{
    // A plug about to enter its socket, drawn level and turned on the diagonal.
    p.translate(50, 50);
    p.rotate(-45);
    p.translate(-50, -50);

    p.setPen(QPen(Dark, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-8, 50), QPointF(22, 50));
    p.drawLine(QPointF(80, 50), QPointF(108, 50));

    box(p, QRectF(40, 37, 17, 7), 1.5, Silver, SilverLine);
    box(p, QRectF(40, 56, 17, 7), 1.5, Silver, SilverLine);
    box(p, QRectF(18, 28, 26, 44), 6, Blue, BlueLine);
    box(p, QRectF(60, 26, 24, 48), 6, QColor(0x8a, 0x93, 0x9e), Dark);
}

void drawEye(QPainter &p)
{
    QPainterPath eye;
    eye.moveTo(3, 50);
    eye.quadTo(50, -8, 97, 50);
    eye.quadTo(50, 108, 3, 50);
    shape(p, eye, Qt::white, Dark, 1.2);

    p.save();
    p.setClipPath(eye);
    disc(p, QPointF(50, 50), 23, Blue);
    disc(p, QPointF(50, 50), 11, Qt::black);
    disc(p, QPointF(43, 43), 5, Qt::white);
    p.restore();
    shape(p, eye, Qt::NoBrush, Dark, 1.2);
}

void drawNetworkCard(QPainter &p)
{
    // Circuit board with edge contacts, a chip and a network socket.
    for (int i = 0; i < 4; ++i)
        box(p, QRectF(14 + i * 19, 68, 12, 16), 1.5, Gold, GoldLine);
    box(p, QRectF(4, 16, 92, 56), 4, QColor(0x3a, 0x9a, 0x4a), QColor(0x1f, 0x5e, 0x2a));
    box(p, QRectF(14, 28, 30, 30), 2, Dark, QColor(0x15, 0x18, 0x1c));
    box(p, QRectF(54, 24, 34, 36), 3, Silver, SilverLine);
    box(p, QRectF(61, 33, 20, 18), 1, Dark);
}

void drawPreferences(QPainter &p)
{
    shape(p, gear(QPointF(76, 24), 22, 15, 6, 6), Gold, GoldLine);
    shape(p, gear(QPointF(40, 60), 38, 28, 8, 11), QColor(0x7a, 0x87, 0x96),
          QColor(0x3b, 0x43, 0x4d));
}

void drawMonitor(QPainter &p)
{
    box(p, QRectF(42, 70, 16, 14), 0, QColor(0x9a, 0xa3, 0xad), SilverLine);
    box(p, QRectF(22, 82, 56, 11), 4, QColor(0x9a, 0xa3, 0xad), SilverLine);
    box(p, QRectF(4, 8, 92, 66), 6, QColor(0x3a, 0x40, 0x48), QColor(0x1f, 0x23, 0x28));
    const QRectF screen(11, 15, 78, 52);
    box(p, screen, 2, QColor(0x14, 0x26, 0x3a));

    p.save();
    p.setClipRect(screen);
    const QPointF graph[] = {{14, 58}, {28, 44}, {40, 51}, {55, 27}, {67, 40}, {86, 22}};
    p.setPen(QPen(QColor(0x5f, 0xe0, 0x5f), px(p, 1.8), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPolyline(graph, 6);
    p.restore();
}

void drawMemoryChip(QPainter &p)
{
    for (int i = 0; i < 5; ++i) {
        const double y = 20 + i * 13;
        box(p, QRectF(8, y, 18, 8), 1, Silver, SilverLine);
        box(p, QRectF(74, y, 18, 8), 1, Silver, SilverLine);
    }
    const QRectF body(22, 8, 56, 84);
    box(p, body, 5, QColor(0x33, 0x37, 0x3e), QColor(0x11, 0x13, 0x16));

    // Notch and pin-one dot, so it reads as a chip rather than a box.
    p.save();
    p.setClipRect(body);
    disc(p, QPointF(50, 8), 8, QColor(0x11, 0x13, 0x16));
    p.restore();
    disc(p, QPointF(33, 21), 4, QColor(0x8a, 0x90, 0x99));
}

void drawClock(QPainter &p)
{
    disc(p, QPointF(50, 50), 46, Blue, BlueLine);
    disc(p, QPointF(50, 50), 36, Qt::white, BlueLine);

    p.setPen(QPen(Dark, px(p, 1.2), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const double a = i * Pi / 2;
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(QPointF(50, 50) + dir * 26, QPointF(50, 50) + dir * 32);
    }
    p.setPen(QPen(Dark, px(p, 1.6), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(50, 50), QPointF(50, 22));   // minutes: twelve
    p.drawLine(QPointF(50, 50), QPointF(33, 40));   // hours: ten
    disc(p, QPointF(50, 50), 4, Dark);
}

void drawInfo(QPainter &p)
{
    disc(p, QPointF(50, 50), 46, Blue, BlueLine);
    letterI(p);
}

void drawExit(QPainter &p)
{
    // Dark doorway with the door swung open towards us, and an arrow leaving.
    box(p, QRectF(30, 6, 40, 86), 1, QColor(0x2d, 0x2d, 0x2d), QColor(0x1a, 0x1a, 0x1a));
    QPainterPath door;
    door.moveTo(30, 6);
    door.lineTo(12, 16);
    door.lineTo(12, 98);
    door.lineTo(30, 92);
    door.closeSubpath();
    shape(p, door, QColor(0xa8, 0x70, 0x3a), QColor(0x5a, 0x3a, 0x18));
    disc(p, QPointF(17, 55), 3, Gold);

    QPainterPath arrow;
    arrow.moveTo(40, 42);
    arrow.lineTo(70, 42);
    arrow.lineTo(70, 28);
    arrow.lineTo(96, 50);
    arrow.lineTo(70, 72);
    arrow.lineTo(70, 58);
    arrow.lineTo(40, 58);
    arrow.closeSubpath();
    shape(p, arrow, Green, GreenLine);
}

void drawStart(QPainter &p)
{
    QPainterPath check;
    check.moveTo(16, 54);
    check.lineTo(40, 77);
    check.lineTo(85, 24);
    thickStroke(p, check, 17, Green, GreenLine);
}

void drawStop(QPainter &p)
{
    QPainterPath cross;
    cross.moveTo(22, 22);
    cross.lineTo(78, 78);
    cross.moveTo(78, 22);
    cross.lineTo(22, 78);
    thickStroke(p, cross, 17, Red, RedLine);
}

void drawError(QPainter &p)
{
    disc(p, QPointF(50, 50), 46, Red, RedLine);
    p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 32), QPointF(68, 68));
    p.drawLine(QPointF(68, 32), QPointF(32, 68));
}

void drawPadlock(QPainter &p)
{
    QPainterPath shackle;
    shackle.moveTo(32, 50);
    shackle.lineTo(32, 30);
    shackle.arcTo(QRectF(32, 12, 36, 36), 180, -180);
    shackle.lineTo(68, 50);
    thickStroke(p, shackle, 9, Silver, SilverLine);

    box(p, QRectF(16, 44, 68, 50), 6, Gold, GoldLine);
    const QColor hole(0x4a, 0x35, 0x08);
    disc(p, QPointF(50, 62), 7, hole);
    QPainterPath slot;
    slot.moveTo(46, 64);
    slot.lineTo(54, 64);
    slot.lineTo(56, 82);
    slot.lineTo(44, 82);
    slot.closeSubpath();
    shape(p, slot, hole, QColor());
}

void drawInfoSign(QPainter &p)
{
    disc(p, QPointF(50, 50), 47, Blue, BlueLine);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, px(p, 2.0)));
    p.drawEllipse(QPointF(50, 50), 41, 41);
    letterI(p);
}

// The device logo: a small blue unit sending waves. Drawn opaque, because it is
// stored with a 32 colour palette and no transparency. The grid is 100 x 88.
const QColor LogoWhite(255, 255, 255);
const QColor LogoBlue(45, 108, 181);
const QColor LogoNavy(22, 54, 94);
const QColor LogoOrange(242, 140, 26);
const QColor LogoShadow(196, 202, 210);

void drawLogo(QPainter &p)
{
    p.fillRect(QRectF(0, 0, 100, 88), LogoWhite);
    p.setPen(Qt::NoPen);
    p.setBrush(LogoShadow);
    p.drawEllipse(QPointF(50, 82), 44, 4);

    box(p, QRectF(8, 32, 84, 48), 6, LogoBlue, LogoNavy);
    box(p, QRectF(18, 42, 28, 8), 1, LogoWhite);
    box(p, QRectF(28, 42, 8, 30), 1, LogoWhite);
    for (int i = 0; i < 3; ++i)
        disc(p, QPointF(60 + i * 10, 66), 3.5, LogoOrange);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(LogoOrange, 5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i <= 3; ++i) {
        const double r = 8.0 * i;
        p.drawArc(QRectF(50 - r, 27 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
}

QRgb mix(const QColor &a, const QColor &b, double t)
{
    return qRgb(qRound(a.red() + (b.red() - a.red()) * t),
                qRound(a.green() + (b.green() - a.green()) * t),
                qRound(a.blue() + (b.blue() - a.blue()) * t));
}

// The logo's colours plus the blends its antialiased edges need: 32 in all.
QList<QRgb> logoPalette()
{
    const QColor keys[] = {LogoWhite, LogoBlue, LogoNavy, LogoOrange};
    QList<QRgb> table;
    for (const QColor &k : keys)
        table << k.rgb();
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            for (int s = 1; s <= 4; ++s)
                table << mix(keys[i], keys[j], s / 5.0);
    table << LogoShadow.rgb() << mix(LogoShadow, LogoWhite, 1 / 3.0)
          << mix(LogoShadow, LogoWhite, 2 / 3.0) << mix(LogoShadow, LogoNavy, 0.5);
    return table;
}

struct Icon {
    const char *name;
    int width;
    int height;
    void (*draw)(QPainter &);
};

const Icon icons[] = {
    {"UPS.png", 48, 48, drawUps},
    {"connect.png", 48, 48, drawConnect},
    {"stock-eye-16.png", 16, 16, drawEye},
    {"properties.png", 24, 24, drawNetworkCard},
    {"Tolm.png", 50, 44, drawLogo},
    {"preferences.png", 24, 24, drawPreferences},
    {"monitoring_section.png", 32, 32, drawMonitor},
    {"memory.png", 32, 32, drawMemoryChip},
    {"stock_form-time-field.png", 24, 24, drawClock},
    {"info.png", 24, 24, drawInfo},
    {"exit.png", 32, 32, drawExit},
    {"start.png", 24, 24, drawStart},
    {"stop.png", 24, 24, drawStop},
    {"err.png", 48, 48, drawError},
    {"change-password-32.png", 32, 32, drawPadlock},
    {"info2.png", 48, 48, drawInfoSign},
};

// Draws an icon at its size times the given ratio. The painter works in the
// icon's own pixels at any ratio, so outlines keep their width in them.
QImage render(const Icon &icon, int ratio)
{
    QImage image(icon.width * ratio, icon.height * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = icon.width / GridWidth;
    p.scale(scale, scale);
    icon.draw(p);
    p.end();
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "%s: no such folder\n", argv[1]);
        return 1;
    }

    // Each icon at its size, and at twice its size for screens scaled above
    // 100 %, as "<name>@2x.png", where Qt looks for it.
    for (const Icon &icon : icons) {
        for (const int ratio : {1, 2}) {
            QImage image = render(icon, ratio);
            if (QString::fromLatin1(icon.name) == QLatin1String("Tolm.png"))
                image = image.convertToFormat(QImage::Format_Indexed8, logoPalette(),
                                              Qt::ThresholdDither);
            else
                image = image.convertToFormat(QImage::Format_ARGB32);

            QString name = QString::fromLatin1(icon.name);
            if (ratio > 1)
                name.insert(name.lastIndexOf('.'), QStringLiteral("@%1x").arg(ratio));
            const QString path = dir.filePath(name);
            if (!image.save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
