#pragma once

#include "fxf/comp/parameters/ParameterBase.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace QV::FXF::COMP {

class QComponentUI;

/// The half of a parameter's QML object that is the same for every type: its tie to the parameter, the polling and
/// the host's edit gesture. UI thread.
class ParameterBridgeQt {
public:
    ParameterBridgeQt(const ParameterBridgeQt&) = delete;
    ParameterBridgeQt& operator=(const ParameterBridgeQt&) = delete;
    virtual ~ParameterBridgeQt();

    /// Catches up with what the host, a preset or the DSP has done to the parameter, on every `pollsPerUpdate`-th of
    /// the owner's polls, counted by `pollNumber`.
    void poll(std::uint64_t pollNumber);
    /// Lets go of the parameter and ends an open gesture. From then on writes do nothing and texts are empty.
    void detach();

    QString name() const;
    QString identifier() const;
    int automationID() const { return automationID_; }
    float normalizedValue() const;
    int numSteps() const { return numValues_; }

    bool touched() const { return touched_; }
    /// QML holds this for the length of a drag, which makes all its writes one gesture for the host.
    void setTouched(bool touched);

protected:
    /// Throws when the owner's component has no such parameter.
    ParameterBridgeQt(QComponentUI& owner, std::string_view identifier);

    /// More than one for what moves with the audio: each value it takes is a frame to draw.
    virtual int pollsPerUpdate() const { return 1; }
    virtual void updateFromParameter() = 0;
    virtual void emitAutomationIDChanged() = 0;
    virtual void emitTouchedChanged() = 0;

    /// The value itself for a continuous parameter, else that of its step.
    float quantizeNormalized(float value) const;
    QString textFor(float normalized) const;

    /// What the function answers for the parameter; zero or empty once detached.
    template <typename Read>
    auto read(Read function) const {
        using Result = std::invoke_result_t<Read, const ParameterBase&>;
        return parameter_ ? function(*parameter_) : Result{};
    }

    /// Changes the parameter within a gesture: the one that is open, or else one of its own.
    template <typename Write>
    void edit(Write function) {
        const bool wasTouched = touched_;
        setTouched(true);
        if (parameter_) function(*parameter_);
        if (parameter_) updateFromParameter();
        setTouched(wasTouched);
    }

private:
    QComponentUI& owner_;
    ParameterBase* parameter_;
    const int numValues_;
    const std::uint32_t bridgeBit_;
    int automationID_;
    bool touched_ = false;
};

} // namespace QV::FXF::COMP
