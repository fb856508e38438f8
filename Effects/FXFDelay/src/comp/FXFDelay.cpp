/*
 * Supplies what the framework's component leaves to the product: its name, its audio part and its
 * editor, with createComponent as the factory that registration passes on.
 */
#include "fxfdelay/comp/FXFDelay.h"

#include "fxf/app/EditorQt.h"
#include "fxf/app/PresetHost.h"
#include "fxfdelay/comp/FXFDelayAU.h"
#include "fxfdelay/ui/FXFDelayUI.h"
#include "qt/Fonts.h"

namespace QV::FXFDELAY::COMP {

FXFDelay::FXFDelay() : Component({100, 125, 150, 175, 200}) {}

const std::string& FXFDelay::productName() const {
    static const std::string name = "Vantrel";
    return name;
}

bool FXFDelay::createUI(FXF::APP::EditorQt& editor) {
    qv::qt::addApplicationFont(":/FXFCommon/font/OpenSans-Regular.ttf");
    // The editor is built around the preset host, so without a preset manager none is made and the
    // caller gets false.
    if (!editor.presetHost().presetManager()) return false;

    auto* const ui = new FXFDelayUI(*this, editor.presetHost(), &editor);
    ui->showIn(editor);
    return true;
}

std::unique_ptr<FXF::COMP::IComponentAudio> FXFDelay::createAudio(AB::InterfaceBase& host) {
    return std::make_unique<FXFDelayAU>(*this, host);
}

std::unique_ptr<FXF::COMP::Component> createComponent() {
    return std::make_unique<FXFDelay>();
}

} // namespace QV::FXFDELAY::COMP
