/*
 * Manages the pixel buffer behind a picture, derives frame sizes from it and wraps it as a
 * `QImage`. `setSize` relies on `reserve` for room and changes the size only when that succeeds.
 */
#include "uia/graphics/Picture.h"

#include <QImage>

#include <limits>

namespace QV::UIA {

bool Picture::reserve(std::int32_t width, std::int32_t height, bool force) {
    if (width < 0 || height < 0) return false;
    // Widened to 64 bits before multiplying, so the limit check sees the true size: 100 by 50
    // needs 40 + 20000 = 20040 bytes.
    const std::uint64_t needed = headerSize + static_cast<std::uint64_t>(width) * height * sizeof(Pixel);
    if (needed > std::numeric_limits<std::uint32_t>::max()) return false;
    if (needed == allocated_ || (needed < allocated_ && !force)) return true;

    // The old buffer goes first, so both are never held at once; if the allocation fails, the
    // picture is left empty.
    buffer_.reset();
    size_ = {};
    allocated_ = 0;
    try {
        buffer_ = std::make_unique_for_overwrite<Pixel[]>(needed / sizeof(Pixel));
    } catch (const std::bad_alloc&) {
        return false;
    }
    allocated_ = static_cast<std::uint32_t>(needed);
    return true;
}

bool Picture::setSize(std::int32_t width, std::int32_t height, bool force) {
    if (!reserve(width, height, force)) return false;
    size_ = {width, height};
    origin_ = {};
    clip_.reset();
    return true;
}

std::int32_t Picture::perFrame(std::int32_t length) const {
    // A frame count of 0 is treated as 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(length) / std::max(frameCount(), 1u));
}

std::int32_t Picture::frameWidth() const {
    return frameLayout() == FrameLayout::Vertical ? size_.width : perFrame(size_.width);
}

std::int32_t Picture::frameHeight() const {
    return frameLayout() == FrameLayout::Vertical ? perFrame(size_.height) : size_.height;
}

QImage Picture::image() const {
    return QImage(reinterpret_cast<const uchar*>(firstPixel()), size_.width, size_.height, QImage::Format_ARGB32);
}

QImage Picture::opaqueImage() const {
    return image().convertToFormat(QImage::Format_RGB32);
}

} // namespace QV::UIA
