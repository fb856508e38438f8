#pragma once

#include "fxf/robot/IRobot.h"

namespace QV::FXF::DB {
class PresetManager;
}

namespace QV::FXF::ROBOT {

/// The keywords for presets and the compare slots.
class RobotPreset final : public IRobot {
public:
    RobotPreset(qv::robot::server& server, DB::PresetManager& presets) : IRobot(server), presets_(presets) {}

private:
    void addActionKeywords() override;
    void addVerificationKeywords() override;

    DB::PresetManager& presets_;
};

} // namespace QV::FXF::ROBOT
