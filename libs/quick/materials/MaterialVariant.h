#pragma once

namespace qv::quick {

enum class BlendMode { Additive = 1, Alpha, Multiply, OrderedTransparency, Screen };

/// The curve between the two colours of a gradient.
enum class GradientMapping { Linear, Cubic, Sine, Smoothstep };

enum class GradientKind { None, Linear, Radial, Conical, Unknown };

namespace materials {

/// What selects a material's shader and pipeline, and so is fixed for its life.
struct MaterialVariant {
    GradientMapping mapping = GradientMapping::Linear;
    BlendMode blendMode = BlendMode::Alpha;
    /// Whether the shader multiplies by the opacity inherited through the scene graph.
    bool withOpacity = false;
};

} // namespace materials

} // namespace qv::quick
