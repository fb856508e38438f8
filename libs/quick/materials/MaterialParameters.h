#pragma once

#include "quick/materials/UniformWriter.h"

#include <QColor>
#include <QVector2D>

#include <compare>

// The parameters of the four material families. Each names its shaders, writes itself into their uniform block and,
// if equal materials may be drawn in one batch, has an order. Positions are in the unit square.

namespace qv::quick::materials {

struct FlatColorMaterialBase {
    static constexpr auto shaderName = "FlatColor";
    static constexpr bool isGradient = false;

    QColor color;

    void write(UniformWriter& uniforms) const;
    std::partial_ordering order(const FlatColorMaterialBase& other) const;
};

struct GradientColors {
    QColor first;
    QColor second;
    /// The amplitude of the noise that hides banding.
    float dither = 0;
};

struct LinearGradientMaterialBase {
    static constexpr auto shaderName = "LinearGradient";
    static constexpr bool isGradient = true;

    GradientColors colors;
    float angleRadians = 0;
    float scale = 1;
    /// Where the colours mix evenly, relative to the centre.
    QVector2D pivot;

    void write(UniformWriter& uniforms) const;
    std::partial_ordering order(const LinearGradientMaterialBase& other) const;
};

struct RadialGradientMaterialBase {
    static constexpr auto shaderName = "RadialGradient";
    static constexpr bool isGradient = true;

    GradientColors colors;
    /// Radius 1 is that of the circle inscribed in the square.
    float innerRadius = 0;
    float outerRadius = 1;
    /// Half the position of the gradient's centre.
    QVector2D pivot;

    void write(UniformWriter& uniforms) const;
    std::partial_ordering order(const RadialGradientMaterialBase& other) const;
};

struct ConicalGradientMaterialBase {
    static constexpr auto shaderName = "ConicalGradient";
    static constexpr bool isGradient = true;

    GradientColors colors;
    float angleRadians = 0;
    float curve = 1;
    float cones = 1;

    void write(UniformWriter& uniforms) const;
};

} // namespace qv::quick::materials
