/*
 * Defines one keyword that sets the view size and one that reads it, both in percent and handed
 * straight to the component without a range check here.
 */
#include "fxf/robot/RobotComponent.h"

#include "fxf/comp/Component.h"

namespace QV::FXF::ROBOT {

void RobotComponent::addActionKeywords() {
    keyword("Set View Size Percent").withDoc("Sets the view size in percent").define([this](int percent) {
        component_.setViewSize(percent);
    });
}

void RobotComponent::addVerificationKeywords() {
    keyword("Get View Size Percent").withDoc("Gets the view size in percent").define([this] {
        return component_.viewSize();
    });
}

} // namespace QV::FXF::ROBOT
