#pragma once

#include "uia/Geometry.h"
#include "uia/graphics/DeviceContext.h"

class QImage;

namespace QV::UIA {

/// Paints on an image of device pixels, between `beginPaint` and `endPaint`.
class DeviceContextImpl : public DeviceContext {
public:
    /// An area whose right or bottom is 0 stands for everything. `scale` is device pixels per DIP.
    void beginPaint(QImage& target, Rect area, float integerScale, float scale);
    void endPaint() { target_ = nullptr; }

    void drawPicture(const Picture& picture) override;
    float integerScale() const override { return integerScale_; }

    /// Fills the area being painted with an 0xRRGGBB colour.
    void fill(std::uint32_t colour);

private:
    QImage* target_ = nullptr;
    Rect area_;
    float integerScale_ = 1;
    float scale_ = 1;
};

} // namespace QV::UIA
