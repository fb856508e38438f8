#pragma once

#include "dsp/effect/IDSPCore.h"

namespace QV::FXPLUGIN {

/// A core that rings on after its input has stopped, can take over another's settings and has channel modes.
class IDSPCore4Drovenk : public IDSPCore {
public:
    virtual bool isTailActive() const = 0;
    /// Takes over every parameter value of another core of the same class.
    virtual void copyParameters(const IDSPCore4Drovenk& source) = 0;
    /// From now on `isTailActive` holds only until the core has rung out.
    virtual void startTail() = 0;
    virtual bool setNumInputs(int count) = 0;
    virtual bool setNumOutputs(int count) = 0;
    virtual int reservedValue() const { return 0; }
};

} // namespace QV::FXPLUGIN
