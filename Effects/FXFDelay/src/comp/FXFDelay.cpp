#include "fxfdelay/comp/FXFDelay.h"

#include "fxfdelay/comp/FXFDelayAU.h"

namespace QV::FXFDELAY::COMP {

FXFDelay::FXFDelay() : Component({100, 125, 150, 175, 200}) {}

const std::string& FXFDelay::productName() const {
    static const std::string name = "Vantrel";
    return name;
}

std::unique_ptr<FXF::COMP::IComponentAudio> FXFDelay::createAudio(AB::InterfaceBase& host) {
    return std::make_unique<FXFDelayAU>(*this, host);
}

std::unique_ptr<FXF::COMP::Component> createComponent() {
    return std::make_unique<FXFDelay>();
}

} // namespace QV::FXFDELAY::COMP
