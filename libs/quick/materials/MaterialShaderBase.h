#pragma once

#include "quick/materials/MaterialVariant.h"
#include "quick/materials/UniformWriter.h"

#include <QSGMaterialShader>

namespace qv::quick::materials {

/// What the shaders of all material families share: their files, the blend factors, the matrix and the opacity.
class MaterialShaderBase : public QSGMaterialShader {
public:
    bool updateGraphicsPipelineState(RenderState& state, GraphicsPipelineState* pipeline, QSGMaterial* newMaterial,
                                     QSGMaterial* oldMaterial) override;

protected:
    MaterialShaderBase(const char* familyName, bool isGradient, MaterialVariant variant);

    /// Writes the matrix and the opacity where they changed; false when neither did.
    bool writeRenderState(RenderState& state) const;

    /// Positioned at the first of the family's own members.
    UniformWriter parameterWriter(RenderState& state) const;

private:
    MaterialVariant variant_;
    std::size_t parameterOffset_;
};

} // namespace qv::quick::materials
