/*
 * Declares the component that joins the delay's audio part to its editor; createComponent hands it
 * out as the framework's base type, owned by the caller.
 */
#pragma once

#include "fxf/comp/Component.h"

#include <memory>

namespace QV::FXFDELAY::COMP {

/// The product's component.
class FXFDelay final : public FXF::COMP::Component {
public:
    FXFDelay();

    const std::string& productName() const override;
    bool createUI(FXF::APP::EditorQt& editor) override;

private:
    std::unique_ptr<FXF::COMP::IComponentAudio> createAudio(AB::InterfaceBase& host) override;
};

std::unique_ptr<FXF::COMP::Component> createComponent();

} // namespace QV::FXFDELAY::COMP
