#pragma once

#include <cstdlib>
#include <memory>

namespace QV::HOST {

/// Takes over a reply, an event or an error of xcb's, which may be null.
template <typename Reply>
std::unique_ptr<Reply, void (*)(void*)> ownReply(Reply* reply) {
    return {reply, std::free};
}

} // namespace QV::HOST
