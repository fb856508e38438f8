#pragma once

namespace QV::UIA {

class Picture;

/// Something to paint on: the payload of `EventPaint`.
class DeviceContext {
public:
    DeviceContext() = default;
    virtual ~DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    /// Draws the picture from the top left corner, without its alpha, as far as it lies in the area being painted.
    virtual void drawPicture(const Picture& picture) = 0;

    /// How many pixels a picture is expected to have per DIP.
    virtual float integerScale() const = 0;
};

} // namespace QV::UIA
