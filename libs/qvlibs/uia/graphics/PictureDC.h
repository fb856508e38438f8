#pragma once

#include "uia/graphics/DeviceContextImpl.h"

#include <QImage>

namespace QV::UIA {

/// A device context with a bitmap of its own, black at first, for painting off the screen.
class PictureDC final : public DeviceContextImpl {
public:
    explicit PictureDC(Size sizeInPixels, float integerScale = 1, float scale = 1)
        : bitmap_(sizeInPixels.width, sizeInPixels.height, QImage::Format_RGB32) {
        bitmap_.fill(Qt::black);
        beginPaint(bitmap_, {}, integerScale, scale);
    }

    const QImage& bitmap() const { return bitmap_; }

private:
    QImage bitmap_;
};

} // namespace QV::UIA
