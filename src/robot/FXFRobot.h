#pragma once

#include "fxf/robot/RobotComponent.h"
#include "fxf/robot/RobotParameter.h"
#include "fxf/robot/RobotPreset.h"

namespace QV::GP {
struct Version;
}

namespace QV::FXF::ROBOT {

/// The test-automation server of one instance, whose keywords do what the editor would. UI thread.
class FXFRobot {
public:
    static constexpr std::uint16_t port = 8271;

    /// The component must be initialised.
    FXFRobot(COMP::Component& component, DB::PresetManager& presets);

    void setupKeywords(const std::string& productName, const GP::Version& version);
    qv::robot::server& server() { return server_; }

private:
    qv::robot::server server_;
    RobotComponent component_;
    RobotParameter parameters_;
    RobotPreset presets_;
};

} // namespace QV::FXF::ROBOT
