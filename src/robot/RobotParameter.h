#pragma once

#include "fxf/robot/IRobot.h"

namespace QV::FXF::COMP {
class IComponentAudio;
class ParameterBase;
} // namespace QV::FXF::COMP

namespace QV::FXF::ROBOT {

/// The keywords that set and read parameters, three for each of the types float, bool and int.
class RobotParameter final : public IRobot {
public:
    RobotParameter(qv::robot::server& server, COMP::IComponentAudio& audio) : IRobot(server), audio_(audio) {}

private:
    void addActionKeywords() override;
    void addVerificationKeywords() override;

    /// Throws unless there is such a parameter and it is of that type.
    template <typename T>
    COMP::ParameterBase& findParameter(const std::string& identifier) const;

    // Each makes the callable of a keyword.
    template <typename T>
    auto setter() const;
    template <typename T>
    auto lastLoadedSetter() const;
    template <typename T>
    auto getter() const;

    COMP::IComponentAudio& audio_;
};

} // namespace QV::FXF::ROBOT
