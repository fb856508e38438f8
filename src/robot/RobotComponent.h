/*
 * Declares the keyword group through which a test drives the view size of one component, held by
 * reference and not owned.
 */
#pragma once

#include "fxf/robot/IRobot.h"

namespace QV::FXF::COMP {
class Component;
}

namespace QV::FXF::ROBOT {

/// The keywords for the view size.
class RobotComponent final : public IRobot {
public:
    RobotComponent(qv::robot::server& server, COMP::Component& component) : IRobot(server), component_(component) {}

private:
    void addActionKeywords() override;
    void addVerificationKeywords() override;

    COMP::Component& component_;
};

} // namespace QV::FXF::ROBOT
