#pragma once

#include "uia/Geometry.h"

namespace QV::UIA {

class HybridContentManager;
class Window;

/// What a `HybridContentManager` needs of the owner of the Qt window that it works on.
class HybridContentHost {
public:
    virtual ~HybridContentHost() = default;

    /// Null unless native content is hosted.
    HybridContentManager* manager() const { return manager_; }
    void setManager(HybridContentManager* manager) { manager_ = manager; }

    virtual Rect mapGeometry(Rect geometry) const { return geometry; }
    virtual Window* window() = 0;
    virtual void setKeyboardFocus(bool) {}

    /// Gives the Qt window the manager's content size.
    virtual void adoptSize() = 0;
    virtual void adoptOpacity() = 0;

    /// Marks the Qt window with `setHybridContentManager`.
    virtual void attachManager() = 0;

private:
    HybridContentManager* manager_ = nullptr;
};

} // namespace QV::UIA
