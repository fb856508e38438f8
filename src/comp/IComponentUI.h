#pragma once

namespace QV::FXF::COMP {

/// What a component needs of its UI object, which belongs to the editor and may go before or after it. UI thread.
class IComponentUI {
public:
    virtual ~IComponentUI() = default;

    virtual void onViewSizeChanged() = 0;
    /// The parameters are about to go; neither they nor the component may be used afterwards.
    virtual void onComponentReleased() = 0;
};

} // namespace QV::FXF::COMP
