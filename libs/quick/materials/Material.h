/*
 * Builds a scene-graph material and its shader from one parameter struct, which supplies the
 * shader name, the uniform writing and, optionally, an order for batching. The material hands the
 * renderer a type and a shader for its variant. Setting parameters only stores them and marks them
 * dirty; the shader copies them into the uniform block at its next update and clears the mark.
 */
#pragma once

#include "quick/materials/MaterialParameters.h"
#include "quick/materials/MaterialShaderBase.h"

#include <QSGMaterial>

#include <utility>

namespace qv::quick::materials {

template <typename Parameters>
class Material;

/// The shader of one variant of a `Material`. The renderer makes it and keeps it.
template <typename Parameters>
class MaterialShader final : public MaterialShaderBase {
public:
    explicit MaterialShader(MaterialVariant variant)
        : MaterialShaderBase(Parameters::shaderName, Parameters::isGradient, variant) {}

    bool updateUniformData(RenderState& state, QSGMaterial* newMaterial, QSGMaterial* oldMaterial) override {
        // Comes before the early return because the matrix and opacity can change while the
        // material does not.
        const bool stateChanged = writeRenderState(state);
        auto& material = static_cast<Material<Parameters>&>(*newMaterial);
        // The exchange stands first so that the mark is cleared in either case. Even a clean
        // material is written when another one used the shader before it, as the block may hold
        // that one's values.
        if (!std::exchange(material.dirty_, false) && newMaterial == oldMaterial) return stateChanged;

        UniformWriter uniforms = parameterWriter(state);
        material.parameters_.write(uniforms);
        return true;
    }
};

/// A scene-graph material of the family that `Parameters` describes. Render thread only.
template <typename Parameters>
class Material final : public QSGMaterial {
public:
    explicit Material(MaterialVariant variant) : variant_(variant) { setFlag(Blending); }

    void setParameters(const Parameters& parameters) {
        parameters_ = parameters;
        dirty_ = true;
    }

    /// The renderer keeps one shader for each type, so every variant needs a type of its own.
    QSGMaterialType* type() const override {
        // BlendMode counts from 1, so there are 6 columns and column 0 stays empty. Both sizes
        // rely on Smoothstep and Screen being the last enumerators.
        constexpr int mappingCount = static_cast<int>(GradientMapping::Smoothstep) + 1;
        constexpr int blendModeCount = static_cast<int>(BlendMode::Screen) + 1;
        // Each instantiation has its own table, so families never share a type. Cubic with
        // Additive and opacity gives types[1][1][1].
        static QSGMaterialType types[mappingCount][blendModeCount][2];
        return &types[static_cast<int>(variant_.mapping)][static_cast<int>(variant_.blendMode)][variant_.withOpacity];
    }

    QSGMaterialShader* createShader(QSGRendererInterface::RenderMode) const override {
        return new MaterialShader<Parameters>(variant_);
    }

    int compare(const QSGMaterial* other) const override {
        if constexpr (requires { &Parameters::order; }) {
            // The renderer compares only materials of the same type(), which makes the cast valid.
            const std::partial_ordering order = parameters_.order(static_cast<const Material*>(other)->parameters_);
            if (std::is_eq(order)) return 0;
            // A NaN leaves the two unordered, which gives -1 and so never counts as equal.
            return std::is_gt(order) ? 1 : -1;
        } else {
            // The base class compares addresses, so without an order a material equals only
            // itself.
            return QSGMaterial::compare(other);
        }
    }

private:
    friend class MaterialShader<Parameters>;

    MaterialVariant variant_;
    Parameters parameters_;
    bool dirty_ = true;
};

using FlatColorMaterial = Material<FlatColorMaterialBase>;
using LinearGradientMaterial = Material<LinearGradientMaterialBase>;
using RadialGradientMaterial = Material<RadialGradientMaterialBase>;
using ConicalGradientMaterial = Material<ConicalGradientMaterialBase>;

using FlatColorMaterialShader = MaterialShader<FlatColorMaterialBase>;
using LinearGradientMaterialShader = MaterialShader<LinearGradientMaterialBase>;
using RadialGradientMaterialShader = MaterialShader<RadialGradientMaterialBase>;
using ConicalGradientMaterialShader = MaterialShader<ConicalGradientMaterialBase>;

} // namespace qv::quick::materials
