#pragma once

#include <functional>
#include <string>

namespace qv::uret {

/// Hears how a request ended. The text is the answer's body, or else what went wrong.
using HttpCallback = std::function<void(bool ok, const std::string& text)>;

} // namespace qv::uret
