#include "fxfdelay/ui/FXFDelayUI.h"

#include <QImageReader>

namespace QV::FXFDELAY::COMP {

namespace {

/// The knobs' sprite sheets may decode to more than Qt allows by default.
constexpr int imageAllocationLimitMb = 512;

} // namespace

FXFDelayUI::FXFDelayUI(FXF::COMP::Component& component, QObject* parent) : QComponentUI(component, parent) {
    QImageReader::setAllocationLimit(imageAllocationLimitMb);

    // These texts change their unit with another parameter, also when the value stays.
    connect(timeMode_, &Selector::onValueChanged, delayTime_, &Knob::onValueStrChanged);
    connect(phaserSync_, &Switch::onValueChanged, phaserRate_, &Knob::onValueStrChanged);
    connect(filterSync_, &Switch::onValueChanged, filterRate_, &Knob::onValueStrChanged);
}

} // namespace QV::FXFDELAY::COMP
