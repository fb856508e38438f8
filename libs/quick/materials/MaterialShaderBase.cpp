/*
 * Picks the shader files and blend factors of a variant and fills the shared front of the uniform
 * block. The constructor fixes the file names and the parameter offset, which hold for the
 * shader's life. On each update a derived shader first has the matrix and opacity written, then
 * asks for a writer placed behind them.
 */
#include "quick/materials/MaterialShaderBase.h"

#include <array>
#include <utility>

// Q_INIT_RESOURCE works only outside namespaces.
static void initShaderTree() {
    Q_INIT_RESOURCE(materialShaders);
}

namespace qv::quick::materials {

namespace {

using Pipeline = QSGMaterialShader::GraphicsPipelineState;

// The matrix takes bytes 0 to 63 and the opacity 64 to 67, so the parameter offset is 68, or 64
// where there is no opacity.
constexpr std::size_t matrixSize = 16 * sizeof(float);
constexpr std::size_t opacityOffset = matrixSize;

QString shaderPath(const char* familyName, bool isGradient, MaterialVariant variant) {
    // Indexed by GradientMapping, so the order must follow its enumerators. LinearGradient with
    // Cubic and opacity becomes "LinearGradient_cubic_opacity".
    constexpr std::array mappingSuffixes{"_linear", "_cubic", "_sine", "_smoothstep"};
    QString path = QStringLiteral(":/QV/QuickMaterials/shaders/") + familyName;
    if (isGradient) path += mappingSuffixes[static_cast<std::size_t>(variant.mapping)];
    if (variant.withOpacity) path += "_opacity";
    return path;
}

/// The factors of the source and of the destination colour.
std::pair<Pipeline::BlendFactor, Pipeline::BlendFactor> blendFactors(BlendMode mode) {
    switch (mode) {
    case BlendMode::Additive: return {Pipeline::One, Pipeline::One};
    case BlendMode::Multiply: return {Pipeline::DstColor, Pipeline::Zero};
    case BlendMode::OrderedTransparency: return {Pipeline::SrcAlpha, Pipeline::OneMinusSrcColor};
    case BlendMode::Screen: return {Pipeline::One, Pipeline::OneMinusSrcColor};
    case BlendMode::Alpha: break;
    }
    // Expects a source colour already multiplied by its alpha: half-transparent white arrives as
    // 0.5 and gives 0.5 over black, 1 over white.
    return {Pipeline::One, Pipeline::OneMinusSrcAlpha};
}

} // namespace

// Only the block of the plain flat colour has no room for the opacity.
MaterialShaderBase::MaterialShaderBase(const char* familyName, bool isGradient, MaterialVariant variant)
    : variant_(variant),
      parameterOffset_(isGradient || variant.withOpacity ? opacityOffset + sizeof(float) : matrixSize) {
    // The tree must be registered before the renderer loads the files named below; repeating the
    // call is harmless.
    initShaderTree();
    const QString path = shaderPath(familyName, isGradient, variant);
    setShaderFileName(VertexStage, path + ".vert.qsb");
    setShaderFileName(FragmentStage, path + ".frag.qsb");
    // The renderer's default blending is already that of Alpha, so only the other modes need the
    // callback.
    setFlag(UpdatesGraphicsPipelineState, variant.blendMode != BlendMode::Alpha);
}

bool MaterialShaderBase::updateGraphicsPipelineState(RenderState&, GraphicsPipelineState* pipeline, QSGMaterial*,
                                                     QSGMaterial*) {
    const auto [source, destination] = blendFactors(variant_.blendMode);
    const bool changed = !pipeline->blendEnable || pipeline->srcColor != source || pipeline->dstColor != destination;
    pipeline->blendEnable = true;
    pipeline->srcColor = source;
    pipeline->dstColor = destination;
    return changed;
}

bool MaterialShaderBase::writeRenderState(RenderState& state) const {
    QByteArray& block = *state.uniformData();
    // Without the variant check, the opacity would overwrite the plain flat colour's parameters at
    // byte 64.
    const bool opacityChanged = variant_.withOpacity && state.isOpacityDirty();
    if (state.isMatrixDirty()) std::memcpy(block.data(), state.combinedMatrix().constData(), matrixSize);
    if (opacityChanged) UniformWriter(block, opacityOffset).write(state.opacity());
    return state.isMatrixDirty() || opacityChanged;
}

UniformWriter MaterialShaderBase::parameterWriter(RenderState& state) const {
    return {*state.uniformData(), parameterOffset_};
}

} // namespace qv::quick::materials
