/*
 * Paints the fixed front plate in scene units, and separately the shadow that lies over it.
 * Lettering loads the word mark and the font first and throws if either cannot be read, so the
 * drawing functions can rely on both. drawPanel then works from the back to the front: plate,
 * brand and fader slots, then the sections, each an opaque box that must be down before its
 * emblem, scales and captions. Placement rests on the constants at the top and on faderTrack and
 * knobAngle, which the moving controls use as well.
 */
#include "Panel.h"

#include "Controls.h"
#include "Paint.h"

#include <QFile>
#include <QtMath>

#include <stdexcept>

namespace artwork {

namespace {

constexpr QRectF plate{QPointF(0, 0), panelSize};
// The sections keep 8 units between each other and from the plate's sides and bottom: the style
// section ends at x = 220, the time section spans 228 to 484, and the modulation section runs from
// 492 to 704 of 712. Changing one means changing its neighbours.
constexpr QRectF styleSection{8, 54, 212, 188};
constexpr QRectF timeSection{228, 8, 256, 234};
constexpr QRectF modulationSection{492, 54, 212, 188};
constexpr double sectionCorner = 6;

constexpr QPointF delayKnob{356, 111};
constexpr QRectF timeModeSelector{315, 34, 82, 17};
constexpr QRectF stereoSelector{324, 215, 60, 15};
// Origins of the faders' frames, to which faderTrack is added: the first track starts at (531,
// 22).
constexpr QPointF faders[] = {{518, 14}, {617, 14}};
// A fraction of the fader's travel, like the value given to drawFaderCap.
constexpr double unityGainPosition = 0.7624;

// The font is loaded at this size and captionShape divides by it, so both must use the same
// constant.
constexpr double glyphSize = 100;

// Builds an outline from a text mesh with "v x y" lines for vertices and "f a b c" lines for
// triangles; other lines are skipped, and so is a third coordinate. A vertex must come before the
// faces that use it.
QPainterPath readMesh(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Cannot read " + path.toStdString());

    QPolygonF vertices;
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    while (!file.atEnd()) {
        const QByteArrayList words = file.readLine().simplified().split(' ');
        if (words[0] == "v") vertices << QPointF(words[1].toDouble(), words[2].toDouble());
        if (words[0] != "f") continue;

        // Faces count vertices from 1, and the indices must be plain numbers: "f 1 2 3" takes the
        // first three vertices.
        const auto corner = [&](int index) { return vertices.at(words[index].toInt() - 1); };
        const QPointF a = corner(1), b = corner(2), c = corner(3);
        // Triangles that wind the same way merge without seams.
        const bool clockwise = (b - a).x() * (c - a).y() > (b - a).y() * (c - a).x();
        outline.addPolygon(clockwise ? QPolygonF({a, b, c, a}) : QPolygonF({a, c, b, a}));
    }
    return outline;
}

/// Widely spaced capitals that start at the origin, on the baseline.
QPainterPath captionShape(const QRawFont& font, const QString& text, double size) {
    constexpr double tracking = 0.22 * glyphSize;
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    double x = 0;
    for (const quint32 glyph : font.glyphIndexesForString(text)) {
        shape.addPath(font.pathForGlyph(glyph).translated(x, 0));
        // Spacing is added at the font's own size and shrinks with the glyphs: 22 units become
        // 1.76 in a caption of size 8.
        x += font.advancesForGlyphIndexes({glyph}).front().x() + tracking;
    }
    return QTransform::fromScale(size / glyphSize, size / glyphSize).map(shape);
}

void engrave(QPainter& painter, const QPainterPath& shape, const QBrush& paint) {
    painter.fillPath(shape.translated(0, 0.7), shade(0.6));
    painter.fillPath(shape, paint);
}

void drawCentredCaption(QPainter& painter, const QRawFont& font, const QString& text, QPointF baselineCentre) {
    const QPainterPath shape = captionShape(font, text, 8);
    // Centred by the bounds of the drawn letters, which leave out the spacing after the last one.
    // Only x is corrected, so y remains the baseline.
    engrave(painter, shape.translated(baselineCentre - QPointF(shape.boundingRect().center().x(), 0)),
            palette::engraving);
}

void drawSection(QPainter& painter, const QRectF& box, const QColor& top, const QColor& bottom) {
    for (const double spread : {4.0, 3.0, 2.0}) {
        fillRounded(painter, box.adjusted(-spread, 1.5 - spread, spread, 1.5 + spread), sectionCorner + spread,
                    shade(0.1));
    }
    fillRounded(painter, box.adjusted(-1, -1, 1, 1), sectionCorner + 1, shade(0.6));
    // The lighter box is almost covered by the next one, which is inset by 1 at the top and 0.5 at
    // the sides but not at the bottom. What remains is a thin bright edge that fades within the
    // first 12 units.
    fillRounded(
        painter, box, sectionCorner,
        verticalGradient(box.top(), box.top() + 2 * sectionCorner, {{0, top.lighter(150)}, {1, top.lighter(108)}}));
    fillRounded(painter, box.adjusted(0.5, 1, -0.5, 0), sectionCorner - 0.5,
                verticalGradient(box.top(), box.bottom(), {{0, top}, {1, bottom}}));
}

/// A side section has its lever above a seam and its knobs below.
void drawSideSection(QPainter& painter, const QRectF& box) {
    // Measured on the panel, not from the top of the box, so a box has to span this height, as
    // both side sections do from 54 to 242.
    constexpr double seamY = 154;
    drawSection(painter, box, 0x272a30, 0x1d1f24);
    painter.fillRect(QRectF(box.left() + 0.5, seamY, box.width() - 1, 1), shade(0.4));
    painter.fillRect(QRectF(box.left() + 0.5, seamY + 1, box.width() - 1, 0.5), light(0.07));
}

/// An impulse and its repeats: the style section's emblem.
void drawEchoes(QPainter& painter, QPointF start) {
    for (int echo = 0; echo < 6; ++echo) {
        const QPointF centre = start + QPointF(7 * echo, 0);
        // Half the height of the line: 20, 12.8, 8.2 and so on. The impulse is grey; the first
        // repeat has full opacity and the next ones 0.76, 0.58 and less.
        const QPointF swing(0, 20 * std::pow(0.64, echo));
        const QColor color = echo == 0 ? palette::engraving : faded(palette::accent, std::pow(0.76, echo - 1));
        strokeLine(painter, centre - swing, centre + swing, roundPen(color, 2));
    }
}

/// Waves drifting apart: the modulation section's emblem.
void drawWaves(QPainter& painter, const QRectF& box) {
    constexpr int points = 120;
    constexpr double cycles = 2;
    // Counts down so that the strongest wave, at opacity 0.9, is painted last and lies over those
    // at 0.36 and 0.144.
    for (int wave = 2; wave >= 0; --wave) {
        QPolygonF curve;
        for (int point = 0; point <= points; ++point) {
            const double along = static_cast<double>(point) / points;
            // The first sine is an envelope that is zero at both ends, so the waves meet there
            // although each lags the one before by 0.9 radians.
            const double swing = std::sin(M_PI * along) * std::sin(2 * M_PI * cycles * along - 0.9 * wave);
            curve << QPointF(box.left() + along * box.width(), box.center().y() - swing * box.height() / 2);
        }
        QPainterPath path;
        path.addPolygon(curve);
        painter.strokePath(path, roundPen(faded(palette::accent, 0.9 * std::pow(0.4, wave)), 1.4));
    }
}

/// Rings that spread from the delay knob to either side and die away.
void drawRipples(QPainter& painter) {
    for (int ring = 0; ring < 5; ++ring) {
        const double radius = 69 + 11.5 * ring;
        const double halfHeight = 38 - 2.5 * ring;
        // The angle at which a ring reaches halfHeight above and below the knob: about 33° for the
        // first ring (38 of 69) and 14° for the last (28 of 115). The gradient below is clear at
        // those same heights, so the arcs fade out instead of ending abruptly.
        const double halfAngle = qRadiansToDegrees(std::asin(halfHeight / radius));
        const QColor color = faded(palette::accent, 0.6 * std::pow(0.6, ring));
        const QBrush fade =
            verticalGradient(delayKnob.y() - halfHeight, delayKnob.y() + halfHeight,
                             {{0, faded(color, 0)}, {0.35, color}, {0.65, color}, {1, faded(color, 0)}});
        for (const double side : {-90.0, 90.0}) {
            strokeArc(painter, delayKnob, radius, side - halfAngle, side + halfAngle, roundPen(fade, 1.3));
        }
    }
}

/// The long ticks part the eight note values, and are 250 ms apart when the time runs free.
void drawDelayScale(QPainter& painter) {
    constexpr int ticks = 40;
    for (int tick = 0; tick <= ticks; ++tick) {
        const bool major = tick % 5 == 0;
        // The same mapping as the knob's pointer, so tick and pointer agree. Forty steps over 270°
        // are 6.75° each, and every fifth tick is long.
        const double angle = knobAngle(static_cast<double>(tick) / ticks);
        strokeLine(painter, onCircle(delayKnob, 53, angle), onCircle(delayKnob, major ? 56.5 : 54.5, angle),
                   roundPen(major ? palette::engraving.lighter(130) : faded(palette::engraving, 0.6), major ? 1 : 0.8));
    }
}

void drawTimeSection(QPainter& painter, const QRawFont& font) {
    drawSection(painter, timeSection, 0x2f3239, 0x202227);
    // The glow ends 102 from the knob, just where the filled area starts at the top, so it shows
    // no edge. It has to follow drawSection, whose fill would hide it.
    painter.fillRect(timeSection.adjusted(1, 1, -1, -1),
                     radialGradient(delayKnob, 102, {{0, light(0.06)}, {1, light(0)}}));
    drawRipples(painter);
    drawDelayScale(painter);

    drawCentredCaption(painter, font, "DELAY TIME", {delayKnob.x(), 26});
    drawRecess(painter, timeModeSelector, 4);
    drawRecess(painter, QRectF(delayKnob.x() - 29, 171, 58, 16), 4);
    drawCentredCaption(painter, font, "STEREO", {stereoSelector.center().x(), stereoSelector.top() - 5});
    drawRecess(painter, stereoSelector, 3);
}

void drawFaderSlot(QPainter& painter, QPointF origin) {
    const QRectF track = faderTrack.translated(origin);
    const QRectF slot = track.adjusted(-1.5, -1.5, 1.5, 1.5);
    fillRounded(painter, slot.adjusted(-0.6, -0.4, 0.6, 0.9), 3, light(0.13));
    fillRounded(painter, slot, 2.5, Qt::black);

    const auto tick = [&](double position, double length, const QColor& color) {
        // Ticks start 8.5 below the track, clear of the cap, which reaches only 5 below it.
        const QPointF top(track.left() + position * track.width(), track.bottom() + 8.5);
        strokeLine(painter, top, top + QPointF(0, length), roundPen(color, 1));
    };
    for (const double position : {0.0, 0.19, 0.38, 0.57, 1.0}) {
        tick(position, 1.5, faded(palette::engraving, 0.6));
    }
    tick(unityGainPosition, 3, palette::accent);
}

void drawBrand(QPainter& painter, const Lettering& lettering) {
    constexpr double halfWidth = 56;
    constexpr QPointF start{19, 23};
    const QPainterPath mark = QTransform::fromScale(halfWidth, halfWidth).map(lettering.wordMark);
    // Scaling makes the mark 112 wide and still centred on the origin; the shift by half of that
    // puts its left edge at x = 19, in line with the caption.
    engrave(painter, mark.translated(start + QPointF(halfWidth, 0)), palette::ink);
    engrave(painter, captionShape(lettering.font, "STEREO DELAY", 7.5).translated(start + QPointF(0, 20)),
            palette::accent);
}

} // namespace

Lettering::Lettering(const QString& wordMarkMesh, const QString& fontFile)
    : wordMark(readMesh(wordMarkMesh)), font(fontFile, glyphSize, QFont::PreferNoHinting) {
    // QRawFont reports a bad file only through isValid, whereas readMesh throws by itself.
    if (!font.isValid()) throw std::runtime_error("Cannot read " + fontFile.toStdString());
}

void drawPanel(QPainter& painter, const Lettering& lettering) {
    // Opaque and as large as the plate, so it must come first.
    painter.fillRect(plate, verticalGradient(0, plate.bottom(), {{0, 0x1a1b1f}, {1, 0x111215}}));
    drawBrand(painter, lettering);
    for (const QPointF fader : faders) {
        drawFaderSlot(painter, fader);
    }

    drawSideSection(painter, styleSection);
    drawEchoes(painter, {29, 115});

    drawTimeSection(painter, lettering.font);

    drawSideSection(painter, modulationSection);
    drawWaves(painter, {618, 78, 68, 30});
}

void drawPanelShadow(QPainter& painter) {
    painter.fillRect(plate, verticalGradient(0, 7, {{0, shade(1)}, {0.4, shade(0.35)}, {1, shade(0)}}));
    // Clear up to 0.6 of the radius, about 235 units from the delay knob, then darker up to an
    // opacity of about 0.28 in the lower corners.
    painter.fillRect(plate, radialGradient(delayKnob, plate.width() * 0.55, {{0.6, shade(0)}, {1, shade(0.3)}}));
}

} // namespace artwork
