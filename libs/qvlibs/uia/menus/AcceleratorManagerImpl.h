#pragma once

#include "uia/input/Keys.h"

namespace QV::UIA {

/// Which key gives which command. A key is what `translateKey` answers, modifier bits included.
class AcceleratorManagerImpl {
public:
    virtual ~AcceleratorManagerImpl() = default;

    virtual void setAccelerator(KeyCode key, std::int32_t command) = 0;
    virtual void clearAccelerators() = 0;

    /// 0 when the key has none.
    virtual std::int32_t commandForKey(KeyCode key) const = 0;
};

} // namespace QV::UIA
