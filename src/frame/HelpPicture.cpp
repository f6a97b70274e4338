/*
 * Paints the help screen into an image, from top to bottom: title, toolbar, button explanations,
 * keys and page icons. The button and key texts come from shared tables, while the icons are drawn
 * by small helpers from a top-left point. One painter is passed to every helper, and its pen,
 * brush and font stay as the last one left them, so each step sets what it needs before drawing. A
 * running y places each section below the one before.
 */
#include "HelpPicture.h"

#include "ButtonHelp.h"
#include "Toolbar.h"

#include <QPainter>
#include <QPainterPath>

namespace halcyra {
namespace {

const QColor kInk(0x1d, 0x2b, 0x3a);
const QColor kAccent(0x1f, 0x5f, 0x9e);
const QColor kButtonFace(0xe4, 0xe4, 0xe4);

// Light lines at the top and left and dark ones at the bottom and right make the face look raised.
// The caption takes the painter's current font, and the pen is left black, so callers set the font
// before and the ink colour after.
void drawButton(QPainter& p, const QRect& r, const QString& caption) {
    p.setPen(Qt::NoPen);
    p.setBrush(kButtonFace);
    p.drawRect(r);
    p.setPen(Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, caption);
}

void drawSpeaker(QPainter& p, QPoint o) {
    p.setBrush(kAccent);
    p.setPen(Qt::NoPen);
    p.drawRect(o.x(), o.y() + 7, 7, 10);
    QPolygon cone({QPoint(o.x() + 7, o.y() + 7), QPoint(o.x() + 15, o.y()),
                   QPoint(o.x() + 15, o.y() + 24), QPoint(o.x() + 7, o.y() + 17)});
    p.drawPolygon(cone);
    p.setPen(QPen(kAccent, 2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree from three o'clock, counter-clockwise:
    // starting at -60 and spanning 120 gives a wave that opens away from the cone.
    p.drawArc(QRect(o.x() + 12, o.y() + 5, 10, 14), -60 * 16, 120 * 16);
    p.drawArc(QRect(o.x() + 12, o.y() + 1, 16, 22), -60 * 16, 120 * 16);
}

void drawFilm(QPainter& p, QPoint o) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(o.x(), o.y() + 2, 26, 20);
    p.setBrush(Qt::white);
    // Four holes along each edge of the strip, 6 apart: the last starts at 20 and ends within the
    // 26 wide film.
    for (int i = 0; i < 4; ++i) {
        p.drawRect(o.x() + 2 + i * 6, o.y() + 4, 3, 3);
        p.drawRect(o.x() + 2 + i * 6, o.y() + 17, 3, 3);
    }
    p.setBrush(QColor(0xf2, 0xb1, 0x34));
    p.drawPolygon(QPolygon({QPoint(o.x() + 10, o.y() + 8), QPoint(o.x() + 18, o.y() + 12),
                            QPoint(o.x() + 10, o.y() + 16)}));
}

void drawBadge(QPainter& p, QPoint o, const QColor& colour, const QString& mark) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRect(o.x(), o.y(), 24, 24));
    p.setPen(Qt::white);
    // Bold is switched on for the mark and off again, so the legend text drawn next keeps its
    // weight. This counts on the caller's font not being bold.
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(o.x(), o.y(), 24, 24), Qt::AlignCenter, mark);
    f.setBold(false);
    p.setFont(f);
}

void drawFlask(QPainter& p, QPoint o) {
    QPainterPath path;
    path.moveTo(o.x() + 9, o.y());
    path.lineTo(o.x() + 15, o.y());
    path.lineTo(o.x() + 15, o.y() + 8);
    path.lineTo(o.x() + 23, o.y() + 23);
    path.lineTo(o.x() + 1, o.y() + 23);
    path.lineTo(o.x() + 9, o.y() + 8);
    path.closeSubpath();
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(0x4c, 0xaf, 0x7d));
    p.drawPath(path);
}

// A line across and the section's title under it; returns where the section's rows begin.
int drawSectionTitle(QPainter& p, int y, const char* title) {
    p.setPen(QPen(kAccent, 1));
    p.drawLine(20, y + 4, 760, y + 4);
    p.setFont(QFont("Sans Serif", 10, QFont::Bold));
    p.setPen(kAccent);
    p.drawText(QRect(20, y + 8, 740, 22), Qt::AlignLeft | Qt::AlignVCenter, title);
    return y + 36;
}

} // namespace

QImage drawHelpPicture() {
    QImage image(kHelpPictureWidth, kHelpPictureHeight, QImage::Format_RGB888);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QFont title("Sans Serif", 15, QFont::Bold);
    QFont body("Sans Serif", 9);
    QFont small("Sans Serif", 8, QFont::Bold);

    p.setPen(kAccent);
    p.setFont(title);
    p.drawText(QRect(20, 12, 740, 30), Qt::AlignLeft | Qt::AlignVCenter, "Using the course viewer");
    p.setPen(QPen(kAccent, 2));
    p.drawLine(20, 46, 760, 46);

    // The toolbar as the trainee sees it.
    p.setFont(small);
    const auto& buttons = viewerToolbar();
    // Ten buttons at a step of 74 fill the width: the last begins at 686 and ends by 756, inside
    // the rule that runs to 760. The toolbar table must hold at least ten entries.
    for (int i = 0; i < 10; ++i) {
        // The & marks the mnemonic in a caption; drawText would paint it as a character here,
        // since Qt::TextShowMnemonic is not given.
        QString caption = QString::fromLatin1(buttons[i].caption).remove('&');
        drawButton(p, QRect(20 + i * 74, 60, 70, 22), caption);
    }

    // From here y moves with the tables: one more button row pushes the keys and icons down by 22,
    // while the image height stays kHelpPictureHeight.
    int y = 94;
    for (const ButtonHelp& l : toolbarHelp()) {
        p.setFont(small);
        drawButton(p, QRect(20, y, 70, 20), l.caption);
        p.setFont(body);
        p.setPen(kInk);
        p.drawText(QRect(104, y, 650, 20), Qt::AlignLeft | Qt::AlignVCenter, l.text);
        y += 22;
    }

    // The keys beside the buttons', in two columns.
    y = drawSectionTitle(p, y, "Keys");
    const auto& keys = keyHelp();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Even entries go left and odd ones right, two to a row: entry 3 lands at x 400, one row
        // (22) down.
        const QPoint o(i % 2 == 0 ? 20 : 400, y + static_cast<int>(i / 2) * 22);
        p.setFont(small);
        drawButton(p, QRect(o.x(), o.y(), 126, 20), keys[i].keys);
        p.setFont(body);
        p.setPen(kInk);
        p.drawText(QRect(o.x() + 136, o.y(), 230, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   keys[i].text);
    }
    // Rounded up so that an odd last key still gets its row: 5 keys take 3 rows, 66 pixels.
    y += static_cast<int>((keys.size() + 1) / 2) * 22;

    y = drawSectionTitle(p, y, "Icons on the course pages");
    p.setFont(body);
    struct Legend {
        int kind;
        const char* text;
    };
    static const Legend legend[] = {
        {0, "Listen to a mini-lecture"},
        {1, "Watch a video"},
        {2, "Answer: check your answer to a quiz question"},
        {3, "Solution: the worked solution"},
        {4, "Reference: where the topic is explained"},
        {5, "Laboratory project: opens the exercise in a simulator"},
    };
    // The count must match the legend table. Rows are 34 apart, which leaves space between icons
    // about 24 high.
    for (int i = 0; i < 6; ++i) {
        const QPoint o(i % 2 == 0 ? 24 : 404, y + (i / 2) * 34);
        switch (legend[i].kind) {
        case 0:
            drawSpeaker(p, o);
            break;
        case 1:
            drawFilm(p, o);
            break;
        case 2:
            drawBadge(p, o, QColor(0x2e, 0x8b, 0x57), "?");
            break;
        case 3:
            drawBadge(p, o, QColor(0x1f, 0x5f, 0x9e), "S");
            break;
        case 4:
            drawBadge(p, o, QColor(0x8a, 0x5a, 0x2b), "R");
            break;
        default:
            drawFlask(p, o);
            break;
        }
        p.setPen(kInk);
        p.drawText(QRect(o.x() + 40, o.y(), 330, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   legend[i].text);
    }
    // Painting has to end before the return, which may move the image while the painter still
    // exists.
    p.end();
    return image;
}

} // namespace halcyra
