#pragma once

#include <QColor>
#include <QVector2D>
#include <QVector4D>

#include <cstring>
#include <span>

namespace qv::quick::materials {

/// Writes the members of a uniform block one after the other, aligned as the std140 layout asks.
class UniformWriter {
public:
    UniformWriter(std::span<char> block, std::size_t offset) : block_(block), offset_(offset) {}

    template <typename... Members>
    void write(const Members&... members) {
        (append(members), ...);
    }

private:
    void append(float value) { appendBytes(value); }
    void append(QVector2D vector) { appendBytes(vector); }
    void append(QVector4D vector) { appendBytes(vector); }
    void append(const QColor& color) { append(QVector4D(color.redF(), color.greenF(), color.blueF(), color.alphaF())); }

    /// Scalars, pairs and quadruples are each aligned to their own size.
    template <typename Value>
    void appendBytes(const Value& value) {
        offset_ = (offset_ + sizeof value - 1) / sizeof value * sizeof value;
        std::memcpy(block_.subspan(offset_, sizeof value).data(), &value, sizeof value);
        offset_ += sizeof value;
    }

    std::span<char> block_;
    std::size_t offset_;
};

} // namespace qv::quick::materials
