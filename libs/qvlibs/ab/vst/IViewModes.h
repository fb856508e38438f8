#pragma once

#include <cstdint>
#include <optional>

namespace QV::AB {

/// The face of an editor object whose editor the maker's hosts can switch between views.
class IViewModes {
public:
    virtual ~IViewModes() = default;

    /// Nothing while no editor is attached.
    virtual std::optional<std::uint32_t> viewMode() const = 0;

    /// The editor may decline; `viewMode` tells.
    virtual void requestViewMode(std::uint32_t mode) = 0;
};

} // namespace QV::AB
