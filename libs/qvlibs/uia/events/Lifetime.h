#pragma once

#include <memory>

namespace QV::UIA {

/// Tells code that calls out of an object whether the call destroyed that object: a handler may end the very
/// manager or queue that is running it. Held by value in the object; not for use across threads.
class Lifetime {
public:
    /// Taken before the call; outlives the object without keeping it.
    class Witness {
    public:
        bool ownerEnded() const { return token_.expired(); }

    private:
        friend class Lifetime;
        explicit Witness(const std::shared_ptr<const bool>& token) : token_(token) {}
        std::weak_ptr<const bool> token_;
    };

    Witness witness() const { return Witness(token_); }

private:
    std::shared_ptr<const bool> token_ = std::make_shared<const bool>();
};

} // namespace QV::UIA
