/*
 * Turns a Sheet's drawing callbacks into a bitmap and stores bitmaps as WebP. The still part is
 * painted once; each frame starts as a copy of it, gets the moving part for its value and is
 * placed in the grid. Callbacks draw in scene units, and only drawnOver knows the scale.
 */
#include "Sheet.h"

#include <QSaveFile>
#include <webp/encode.h>

#include <memory>
#include <stdexcept>

namespace artwork {

namespace {

template <typename Draw>
QImage drawnOver(QImage image, int pixelsPerUnit, const Draw& draw) {
    // The image came by value and Qt detaches it before painting, so a caller that keeps its own
    // copy, like render with its still, finds that unchanged.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixelsPerUnit, pixelsPerUnit);
    draw(painter);
    painter.end();
    return image;
}

QImage blankImage(QSize size, QImage::Format format) {
    QImage image(size, format);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    return image;
}

int appendToFile(const std::uint8_t* bytes, std::size_t size, const WebPPicture* picture) {
    auto* file = static_cast<QSaveFile*>(picture->custom_ptr);
    // WebP stops encoding when its writer returns 0, so a failed write, reported as -1, ends in an
    // error.
    return file->write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(size)) >= 0;
}

} // namespace

QImage render(const Sheet& sheet, int pixelsPerUnit) {
    const QSize cell = sheet.frameSize * pixelsPerUnit;
    // Rounded up: 10 frames in 4 columns need 3 rows.
    const int rows = (sheet.frames + sheet.columns - 1) / sheet.columns;

    QImage still = blankImage(cell, QImage::Format_ARGB32_Premultiplied);
    if (sheet.drawStill) still = drawnOver(still, pixelsPerUnit, sheet.drawStill);
    if (!sheet.drawMoving) return still;

    QImage image = blankImage({cell.width() * sheet.columns, cell.height() * rows}, still.format());
    QPainter painter(&image);
    for (int frame = 0; frame < sheet.frames; ++frame) {
        const bool byRow = sheet.order == Sheet::Order::RowByRow;
        // With 10 frames in 4 columns and 3 rows, frame 4 goes to column 0, row 1 by rows, but to
        // column 1, row 1 by columns.
        const int column = byRow ? frame % sheet.columns : frame / rows;
        const int row = byRow ? frame / sheet.columns : frame % rows;
        // Five frames show 0, 0.25, 0.5, 0.75 and 1. A moving sheet needs at least two, because
        // the divisor is one less than the count.
        const auto draw = [&](QPainter& framePainter) { sheet.drawMoving(framePainter, frame / (sheet.frames - 1.0)); };
        painter.drawImage(column * cell.width(), row * cell.height(), drawnOver(still, pixelsPerUnit, draw));
    }
    painter.end();
    return image;
}

void writeWebP(const QImage& image, const QString& path) {
    // WebP expects colours that are not premultiplied by alpha, unlike those render paints with.
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    QSaveFile file(path);
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
        throw std::runtime_error("The WebP library does not match its headers");
    }
    // The fastest method, but with the widest search for repeats: a sheet's frames are nearly all alike.
    config.lossless = 1;
    config.method = 0;
    config.quality = 100;

    const std::unique_ptr<WebPPicture, decltype(&WebPPictureFree)> release(&picture, WebPPictureFree);
    picture.use_argb = 1;
    picture.width = pixels.width();
    picture.height = pixels.height();
    picture.argb = reinterpret_cast<std::uint32_t*>(pixels.bits());
    // Counted in pixels, not bytes; rows of 32-bit pixels have no padding, so it equals the width.
    picture.argb_stride = pixels.width();
    picture.writer = appendToFile;
    picture.custom_ptr = &file;

    // The order matters: commit is reached only after a complete encoding, and without it
    // QSaveFile leaves an existing file at the path as it was.
    if (!file.open(QIODevice::WriteOnly) || !WebPEncode(&config, &picture) || !file.commit()) {
        throw std::runtime_error("Cannot write " + path.toStdString());
    }
}

} // namespace artwork
