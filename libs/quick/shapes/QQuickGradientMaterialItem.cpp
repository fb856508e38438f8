/*
 * Holds the fill settings shared by the shapes and carries them to the scene graph. Setters emit
 * change signals, and connections made in the constructor turn these into dirty flags and a
 * repaint. On the next paint a subclass fetches its node with `existingNode`, updates the geometry
 * and ends with `updateMaterialNode`, which scales the unit square to the item, creates new
 * materials if their type changed and refills their parameters if the data did. The tree is a
 * transform node with the geometry node as its first child.
 */
#include "quick/shapes/QQuickGradientMaterialItem.h"

#include "quick/materials/GradientMaterialNode.h"
#include "quick/shapes/AssignIfChanged.h"

#include <QtMath>

#include <utility>

namespace qv::quick {

namespace {

// Several names may stand for one mode. A name missing here falls back to alpha without a warning.
constexpr std::pair<const char*, BlendMode> blendModeNames[] = {
    {"alpha", BlendMode::Alpha},
    {"multiplicative", BlendMode::Multiply},
    {"multiply", BlendMode::Multiply},
    {"additive", BlendMode::Additive},
    {"add", BlendMode::Additive},
    {"screen", BlendMode::Screen},
    {"orderedTransparency", BlendMode::OrderedTransparency},
};

constexpr std::pair<const char*, GradientMapping> mappingNames[] = {
    {"linear", GradientMapping::Linear},
    {"cubic", GradientMapping::Cubic},
    {"sine", GradientMapping::Sine},
    {"smoothstep", GradientMapping::Smoothstep},
};

constexpr std::pair<const char*, GradientKind> kindNames[] = {
    {"none", GradientKind::None},
    {"linear", GradientKind::Linear},
    {"radial", GradientKind::Radial},
    {"conical", GradientKind::Conical},
};

// Names must match exactly, including case: "Linear" yields the fallback.
template <typename Enum, std::size_t count>
Enum parse(const QString& text, const std::pair<const char*, Enum> (&names)[count], Enum fallback) {
    for (const auto& [name, value] : names) {
        if (text == QLatin1String(name)) return value;
    }
    return fallback;
}

bool isTranslucent(const QColor& color) {
    constexpr int opaque = 255;
    return color.alpha() != opaque;
}

} // namespace

QQuickGradientMaterialItem::QQuickGradientMaterialItem(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag Qt does not call `updatePaintNode`.
    setFlag(ItemHasContents);
    setAntialiasing(true);

    using Item = QQuickGradientMaterialItem;
    // The lambdas keep a reference to the flag, which is a member of this item, and the
    // connections end with the item, so the reference cannot outlive it.
    const auto raiseOn = [this](bool& flag, std::initializer_list<void (Item::*)()> changes) {
        for (const auto change : changes) {
            connect(this, change, this, [this, &flag] {
                flag = true;
                update();
            });
        }
    };
    // These three decide which material is created, so a change needs new materials and not just
    // new parameters.
    raiseOn(materialTypeDirty_, {&Item::gradientChanged, &Item::gradientMappingChanged, &Item::blendModeChanged});
    // These only change parameters of the materials that already exist.
    raiseOn(materialDataDirty_,
            {&Item::colorChanged, &Item::gradientColorChanged, &Item::gradientDitherChanged,
             &Item::gradientAngleChanged, &Item::gradientScaleChanged, &Item::gradientPointChanged,
             &Item::gradientInnerRadiusChanged, &Item::gradientOuterRadiusChanged, &Item::gradientConesChanged});
    // Size and opacity need no flag, because `updateMaterialNode` works out the matrix and the
    // blending on each call.
    for (const auto change : {&Item::widthChanged, &Item::heightChanged, &Item::opacityChanged}) {
        connect(this, change, this, &Item::update);
    }
}

// This setter and those below only store and emit; the constructor's connections schedule the
// repaint. A setting added without such a connection would not show until something else repaints
// the item.
void QQuickGradientMaterialItem::setColor(const QColor& value) {
    if (assignIfChanged(color_, value)) Q_EMIT colorChanged();
}

void QQuickGradientMaterialItem::setBlendMode(const QString& value) {
    if (assignIfChanged(blendMode_, value)) Q_EMIT blendModeChanged();
}

void QQuickGradientMaterialItem::setGradient(const QString& value) {
    if (assignIfChanged(gradient_, value)) Q_EMIT gradientChanged();
}

void QQuickGradientMaterialItem::setGradientMapping(const QString& value) {
    if (assignIfChanged(gradientMapping_, value)) Q_EMIT gradientMappingChanged();
}

void QQuickGradientMaterialItem::setGradientColor(const QColor& value) {
    if (assignIfChanged(gradientColor_, value)) Q_EMIT gradientColorChanged();
}

void QQuickGradientMaterialItem::setGradientDither(float value) {
    if (assignIfChanged(gradientDither_, value)) Q_EMIT gradientDitherChanged();
}

void QQuickGradientMaterialItem::setGradientPoint(QPointF value) {
    if (assignIfChanged(gradientPoint_, value)) Q_EMIT gradientPointChanged();
}

void QQuickGradientMaterialItem::setGradientAngle(float value) {
    if (assignIfChanged(gradientAngle_, value)) Q_EMIT gradientAngleChanged();
}

void QQuickGradientMaterialItem::setGradientScale(float value) {
    if (assignIfChanged(gradientScale_, value)) Q_EMIT gradientScaleChanged();
}

void QQuickGradientMaterialItem::setGradientInnerRadius(float value) {
    if (assignIfChanged(gradientInnerRadius_, value)) Q_EMIT gradientInnerRadiusChanged();
}

void QQuickGradientMaterialItem::setGradientOuterRadius(float value) {
    if (assignIfChanged(gradientOuterRadius_, value)) Q_EMIT gradientOuterRadiusChanged();
}

void QQuickGradientMaterialItem::setGradientCones(float value) {
    if (assignIfChanged(gradientCones_, value)) Q_EMIT gradientConesChanged();
}

GradientMaterialNode* QQuickGradientMaterialItem::existingNode(QSGNode* oldRoot) {
    // The cast relies on `updateMaterialNode` having put the geometry node first under the root.
    return oldRoot ? static_cast<GradientMaterialNode*>(oldRoot->firstChild()) : nullptr;
}

QSGNode* QQuickGradientMaterialItem::updateMaterialNode(QSGNode* oldRoot, GradientMaterialNode* node) {
    auto* root = oldRoot ? static_cast<QSGTransformNode*>(oldRoot) : new QSGTransformNode;
    // A node without a parent was made in this very paint, so it joins the root and gets materials
    // whatever the flags say.
    if (!node->parent()) {
        root->appendChildNode(node);
        materialTypeDirty_ = true;
    }

    QMatrix4x4 unitSquareToItem;
    // A corner at (1, 1) lands on (width, height), so resizing changes this matrix and leaves the
    // vertices alone.
    unitSquareToItem.scale(static_cast<float>(width()), static_cast<float>(height()));
    root->setMatrix(unitSquareToItem);

    // The order matters: `createMaterials` raises the data flag, so that the new materials are
    // filled by the next line in the same paint.
    if (std::exchange(materialTypeDirty_, false)) createMaterials(*node);
    if (std::exchange(materialDataDirty_, false)) fillMaterials(*node);
    const bool blending = needsBlending();
    // Catches changes that create no materials, such as a colour turning translucent or the item's
    // opacity falling below 1. The flag is compared first, so the node is touched only when it
    // differs.
    if (node->material()->flags().testFlag(QSGMaterial::Blending) != blending) node->setBlending(blending);
    return root;
}

// Without blending a node is drawn before whatever lies beneath it, so every mode that reads the backdrop needs it.
bool QQuickGradientMaterialItem::needsBlending() const {
    // A translucent `gradientColor` counts even when the gradient is "none".
    return opacity() != 1 || isTranslucent(color_) || isTranslucent(gradientColor_) ||
           parse(blendMode_, blendModeNames, BlendMode::Alpha) != BlendMode::Alpha;
}

void QQuickGradientMaterialItem::createMaterials(GradientMaterialNode& node) {
    const BlendMode blendMode = parse(blendMode_, blendModeNames, BlendMode::Alpha);
    const GradientMapping mapping = parse(gradientMapping_, mappingNames, GradientMapping::Linear);
    // The kind is stored because `fillMaterials` must pick the parameters that belong to the
    // materials created here, possibly many paints later.
    gradientKind_ = parse(gradient_, kindNames, GradientKind::Unknown);
    if (gradientKind_ == GradientKind::Unknown) qWarning() << "FlatMesh: unknown gradient:" << gradient_;

    // An unknown gradient name is drawn as a plain fill with `color`, after the warning.
    if (gradientKind_ == GradientKind::None || gradientKind_ == GradientKind::Unknown) {
        node.setFlatColorMaterials(blendMode, needsBlending());
    } else {
        node.setGradientMaterials(gradientKind_, mapping, blendMode, needsBlending());
    }
    // New materials do not have this item's parameters yet.
    materialDataDirty_ = true;
}

// Runs after `createMaterials` has set `gradientKind_`; the switch then selects the parameter type
// for that kind. Angles are converted from the degrees of the properties to radians.
void QQuickGradientMaterialItem::fillMaterials(GradientMaterialNode& node) const {
    using namespace materials;
    const GradientColors colors{color_, gradientColor_, gradientDither_};
    const float angleRadians = qDegreesToRadians(gradientAngle_);
    const QVector2D point(gradientPoint_);
    constexpr QVector2D centre(0.5f, 0.5f);

    switch (gradientKind_) {
    case GradientKind::Linear:
        // The offset is measured from the middle of the square: the default point (0.5, 0.5) gives
        // (0, 0), and (1, 0.5) gives (0.5, 0).
        return node.setParameters(LinearGradientMaterialBase{colors, angleRadians, gradientScale_, point - centre});
    case GradientKind::Radial:
        return node.setParameters(
            RadialGradientMaterialBase{colors, gradientInnerRadius_, gradientOuterRadius_, point / 2});
    case GradientKind::Conical:
        return node.setParameters(ConicalGradientMaterialBase{colors, angleRadians, gradientScale_, gradientCones_});
    case GradientKind::None:
    case GradientKind::Unknown: return node.setParameters(FlatColorMaterialBase{color_});
    }
}

} // namespace qv::quick
