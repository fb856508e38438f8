#include "fxfdelay/ui/FXFDelayUI.h"

#include "fxf/qt/header/QPluginHeader.h"
#include "fxfdelay/Product.h"

#include <QImageReader>

namespace QV::FXFDELAY::COMP {

namespace {

/// The knobs' sprite sheets may decode to more than Qt allows by default.
constexpr int imageAllocationLimitMb = 512;

} // namespace

FXFDelayUI::FXFDelayUI(FXF::COMP::Component& component, FXF::APP::PresetHost& presetHost, QObject* parent)
    : QComponentUI(component, presetHost, parent) {
    QImageReader::setAllocationLimit(imageAllocationLimitMb);
    header().loadUiDefaults(makeHeaderTexts());

    // These texts change their unit with another parameter, also when the value stays.
    connect(timeMode_, &Selector::onValueChanged, delayTime_, &Knob::onValueStrChanged);
    connect(phaserSync_, &Switch::onValueChanged, phaserRate_, &Knob::onValueStrChanged);
    connect(filterSync_, &Switch::onValueChanged, filterRate_, &Knob::onValueStrChanged);
}

} // namespace QV::FXFDELAY::COMP
