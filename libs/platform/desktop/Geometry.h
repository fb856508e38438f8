#pragma once

#include <cmath>
#include <cstdint>

namespace QV::PLATFORM {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const Point&) const = default;
    Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    Point operator-(Point other) const { return {x - other.x, y - other.y}; }
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const Size&) const = default;
};

/// `right` and `bottom` lie outside.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    static Rect at(Point corner, Size size) {
        return {corner.x, corner.y, corner.x + size.width, corner.y + size.height};
    }

    bool operator==(const Rect&) const = default;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    Point topLeft() const { return {left, top}; }
    Size size() const { return {width(), height()}; }
    bool isEmpty() const { return left >= right || top >= bottom; }
    bool contains(Point point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
};

/// The thickness of a frame.
struct Margins {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    Rect around(Rect inner) const {
        return {inner.left - left, inner.top - top, inner.right + right, inner.bottom + bottom};
    }
    Rect inside(Rect outer) const {
        return {outer.left + left, outer.top + top, outer.right - right, outer.bottom - bottom};
    }
};

/// Every coordinate is rounded to the nearest whole number.
inline std::int32_t scaled(std::int32_t value, float factor) {
    return static_cast<std::int32_t>(std::lround(static_cast<float>(value) * factor));
}
inline Point scaled(Point point, float factor) {
    return {scaled(point.x, factor), scaled(point.y, factor)};
}
inline Size scaled(Size size, float factor) {
    return {scaled(size.width, factor), scaled(size.height, factor)};
}
inline Rect scaled(Rect rect, float factor) {
    return {scaled(rect.left, factor), scaled(rect.top, factor), scaled(rect.right, factor),
            scaled(rect.bottom, factor)};
}

} // namespace QV::PLATFORM
