#pragma once

#include "quick/materials/MaterialParameters.h"
#include "quick/materials/MaterialShaderBase.h"

#include <QSGMaterial>

#include <utility>

namespace qv::quick::materials {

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
        constexpr int mappingCount = static_cast<int>(GradientMapping::Smoothstep) + 1;
        constexpr int blendModeCount = static_cast<int>(BlendMode::Screen) + 1;
        static QSGMaterialType types[mappingCount][blendModeCount][2];
        return &types[static_cast<int>(variant_.mapping)][static_cast<int>(variant_.blendMode)][variant_.withOpacity];
    }

    QSGMaterialShader* createShader(QSGRendererInterface::RenderMode) const override { return new Shader(variant_); }

    int compare(const QSGMaterial* other) const override {
        if constexpr (requires { &Parameters::order; }) {
            const std::partial_ordering order = parameters_.order(static_cast<const Material*>(other)->parameters_);
            if (std::is_eq(order)) return 0;
            return std::is_gt(order) ? 1 : -1;
        } else {
            return QSGMaterial::compare(other);
        }
    }

private:
    class Shader final : public MaterialShaderBase {
    public:
        explicit Shader(MaterialVariant variant)
            : MaterialShaderBase(Parameters::shaderName, Parameters::isGradient, variant) {}

        bool updateUniformData(RenderState& state, QSGMaterial* newMaterial, QSGMaterial* oldMaterial) override {
            const bool stateChanged = writeRenderState(state);
            auto& material = static_cast<Material&>(*newMaterial);
            if (!std::exchange(material.dirty_, false) && newMaterial == oldMaterial) return stateChanged;
            UniformWriter uniforms = parameterWriter(state);
            material.parameters_.write(uniforms);
            return true;
        }
    };

    MaterialVariant variant_;
    Parameters parameters_;
    bool dirty_ = true;
};

using FlatColorMaterial = Material<FlatColorMaterialBase>;
using LinearGradientMaterial = Material<LinearGradientMaterialBase>;
using RadialGradientMaterial = Material<RadialGradientMaterialBase>;
using ConicalGradientMaterial = Material<ConicalGradientMaterialBase>;

} // namespace qv::quick::materials
