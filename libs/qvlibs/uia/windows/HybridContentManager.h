#pragma once

#include <QMetaType>
#include <QSizeF>

class QObject;

namespace QV::UIA {

/// Looks after native content that is laid over a Qt window.
class HybridContentManager {
public:
    virtual ~HybridContentManager() = default;

    virtual void updateEntries() = 0;
    virtual void refreshEntries() = 0;
    virtual double opacity() const = 0;

    /// 0 × 0 leaves the size to the Qt content.
    virtual QSizeF contentSize() const = 0;
};

inline constexpr char hybridContentManagerProperty[] = "uia_private_hybridContentManager";

/// Marks the object with its manager; null removes the property.
void setHybridContentManager(QObject& object, HybridContentManager* manager);

} // namespace QV::UIA

Q_DECLARE_METATYPE(QV::UIA::HybridContentManager*)
