#pragma once

#include <QImage>
#include <QPainter>

#include <functional>

namespace artwork {

/// A bitmap of the editor: a single picture, or a sprite sheet of equal frames for the values from 0 to 1.
struct Sheet {
    enum class Order { RowByRow, ColumnByColumn };

    QString name;
    QSize frameSize; ///< In scene units.
    std::function<void(QPainter&)> drawStill = {};
    std::function<void(QPainter&, double value)> drawMoving = {};
    int frames = 1;
    int columns = 1;
    Order order = Order::RowByRow;
};

QImage render(const Sheet& sheet, int pixelsPerUnit);

/// Lossless, since lossy WebP smears thin coloured lines. Throws on failure.
void writeWebP(const QImage& image, const QString& path);

} // namespace artwork
