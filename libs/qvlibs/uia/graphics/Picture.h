#pragma once

#include "uia/Geometry.h"
#include "uia/graphics/PictureProperties.h"

#include <memory>
#include <optional>
#include <span>

class QImage;

namespace QV::UIA {

/// A buffer of 0xAARRGGBB pixels, not premultiplied, in rows from the top.
class Picture : public PictureProperties {
public:
    using Pixel = std::uint32_t;

    /// Bytes kept free in front of the pixels, for a system that wants a description there.
    static constexpr std::uint32_t headerSize = 40;

    /// Makes room; `force` also gives back what is not needed. False for a negative size, one of 4 GB or more, or
    /// when memory is short. The pixels of a new buffer have no defined value.
    virtual bool reserve(std::int32_t width, std::int32_t height, bool force);

    /// Also resets the origin and the clip.
    bool setSize(std::int32_t width, std::int32_t height, bool force);

    Size size() const { return size_; }
    std::int32_t frameWidth() const;
    std::int32_t frameHeight() const;
    std::uint32_t allocated() const { return allocated_; }

    std::span<Pixel> pixels() { return {firstPixel(), pixelCount()}; }
    std::span<const Pixel> pixels() const { return {firstPixel(), pixelCount()}; }

    /// A view of the pixels with their alpha, valid until the next `reserve`.
    QImage image() const;
    /// A copy that ignores the alpha.
    QImage opaqueImage() const;

    // For whoever draws into the picture.
    Point origin() const { return origin_; }
    void setOrigin(Point origin) { origin_ = origin; }
    bool clipActive() const { return clip_.has_value(); }
    Rect clip() const { return clip_.value_or(Rect::at({}, size_)); }
    void setClip(std::optional<Rect> clip) { clip_ = clip; }

private:
    Pixel* firstPixel() const { return buffer_ ? buffer_.get() + headerSize / sizeof(Pixel) : nullptr; }
    std::size_t pixelCount() const { return static_cast<std::size_t>(size_.width) * size_.height; }
    std::int32_t perFrame(std::int32_t length) const;

    std::unique_ptr<Pixel[]> buffer_;
    std::uint32_t allocated_ = 0;
    Size size_;
    std::optional<Rect> clip_;
    Point origin_;
};

} // namespace QV::UIA
