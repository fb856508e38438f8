#pragma once

#include <QColor>
#include <QSGGeometry>
#include <QSizeF>

namespace qv::quick {

/// The triangles of a `QSimpleShadow`. Their number never changes.
class SimpleShadowGeometry final : public QSGGeometry {
public:
    SimpleShadowGeometry();

    /// The colour is not premultiplied, and only its alpha fades: a shadow that is not black also adds light.
    void rebuild(QSizeF size, float radius, float blurRadius, const QColor& color);
};

} // namespace qv::quick
