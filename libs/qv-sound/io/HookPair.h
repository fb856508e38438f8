#pragma once

#include "sound/Result.h"
#include "sound/support/InplaceFunction.h"

namespace QV::SOUND {

/// The two item hooks around one operation.
struct HookPair {
    using Hook = qv::inplace_function<void(), 48>;

    Hook begin;
    Hook end;

    /// The end hook runs whatever the result is, but not when the operation throws.
    template <class Operation>
    Result around(Operation operation) const {
        if (begin) begin();
        const Result result = operation();
        if (end) end();
        return result;
    }
};

} // namespace QV::SOUND
