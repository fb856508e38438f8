/*
 * Writes each family's parameters as uniforms and orders those of three families for batching. The
 * sequence of the writes must be that of the members in the shader's block. A value that affects
 * the picture also belongs in the sort key, or materials that look different could share a batch.
 */
#include "quick/materials/MaterialParameters.h"

#include <cmath>
#include <tuple>

namespace qv::quick::materials {

namespace {

// Tuples compare from the left, so a later member counts only when all earlier ones are equal.
// Colours compare at 8 bits a channel.
auto sortKey(const GradientColors& colors, float firstShape, float secondShape, QVector2D pivot) {
    return std::tuple(colors.first.rgba(), colors.second.rgba(), colors.dither, firstShape, secondShape, pivot.x(),
                      pivot.y());
}

} // namespace

void FlatColorMaterialBase::write(UniformWriter& uniforms) const {
    uniforms.write(color);
}

std::partial_ordering FlatColorMaterialBase::order(const FlatColorMaterialBase& other) const {
    return color.rgba() <=> other.color.rgba();
}

void LinearGradientMaterialBase::write(UniformWriter& uniforms) const {
    const float cosine = std::cos(angleRadians);
    const float sine = std::sin(angleRadians);
    // A rotation, padded to four floats a vector, the std140 stride of matrix columns. Angle 0
    // gives (1, 0) and (0, 1).
    uniforms.write(QVector4D(cosine, -sine, 0, 0), QVector4D(sine, cosine, 0, 0));
    uniforms.write(scale, colors.first, colors.second, colors.dither, pivot);
}

std::partial_ordering LinearGradientMaterialBase::order(const LinearGradientMaterialBase& other) const {
    return sortKey(colors, angleRadians, scale, pivot) <=>
           sortKey(other.colors, other.angleRadians, other.scale, other.pivot);
}

void RadialGradientMaterialBase::write(UniformWriter& uniforms) const {
    uniforms.write(innerRadius, outerRadius, colors.first, colors.second, colors.dither, pivot);
}

std::partial_ordering RadialGradientMaterialBase::order(const RadialGradientMaterialBase& other) const {
    return sortKey(colors, innerRadius, outerRadius, pivot) <=>
           sortKey(other.colors, other.innerRadius, other.outerRadius, other.pivot);
}

void ConicalGradientMaterialBase::write(UniformWriter& uniforms) const {
    uniforms.write(angleRadians, curve, cones, colors.first, colors.second, colors.dither);
}

} // namespace qv::quick::materials
