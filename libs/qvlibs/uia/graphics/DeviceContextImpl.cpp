#include "uia/graphics/DeviceContextImpl.h"

#include "uia/graphics/Picture.h"

#include <QPainter>

namespace QV::UIA {

namespace {

QRect toQt(Rect rect) {
    return {rect.left, rect.top, rect.width(), rect.height()};
}

} // namespace

void DeviceContextImpl::beginPaint(QImage& target, Rect area, float integerScale, float scale) {
    target_ = &target;
    area_ = area.right == 0 || area.bottom == 0 ? Rect{0, 0, target.width(), target.height()} : area;
    integerScale_ = integerScale;
    scale_ = scale;
}

// The whole picture under a clip, rather than a part of it: a scaled part would not meet its neighbours exactly.
void DeviceContextImpl::drawPicture(const Picture& picture) {
    if (!target_ || picture.pixels().empty()) return;
    const Size deviceSize = scaled(scaled(picture.size(), 1 / integerScale_), scale_);

    QImage image = picture.opaqueImage();
    if (deviceSize != picture.size())
        image = image.scaled(deviceSize.width, deviceSize.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QPainter painter(target_);
    painter.setClipRect(toQt(area_));
    painter.drawImage(0, 0, image);
}

void DeviceContextImpl::fill(std::uint32_t colour) {
    if (target_) QPainter(target_).fillRect(toQt(area_), QColor::fromRgb(colour));
}

} // namespace QV::UIA
