#pragma once

#include "robot/server.h"

namespace QV::FXF::ROBOT {

/// Provides a group of test keywords. They refer to their provider, so the server must not work once it is gone.
class IRobot {
public:
    IRobot(const IRobot&) = delete;
    IRobot& operator=(const IRobot&) = delete;
    virtual ~IRobot() = default;

    void addKeywords() {
        addActionKeywords();
        addVerificationKeywords();
    }

protected:
    explicit IRobot(qv::robot::server& server) : server_(server) {}

    auto keyword(std::string name) { return server_.make_keyword()(std::move(name)); }

private:
    virtual void addActionKeywords() = 0;
    virtual void addVerificationKeywords() = 0;

    qv::robot::server& server_;
};

} // namespace QV::FXF::ROBOT
