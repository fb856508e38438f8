#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

namespace QV::FXF::DB {

/// Which plug-in a preset-standard file is for.
struct PluginId {
    using Vst3Uid = std::array<std::uint32_t, 4>;

    std::optional<std::uint32_t> vstMagic{};
    std::optional<Vst3Uid> vst3Uid{};
    std::string pluginName{};
    std::string pluginVendor{};

    /// The names alone identify nothing.
    bool isEmpty() const { return !vstMagic && !vst3Uid; }

    bool operator==(const PluginId&) const = default;
};

/// Sets what the msgpack map holds and leaves the rest. Throws for damaged data and for an id that does not fit.
void readPluginIdChunk(std::span<const std::uint8_t> body, PluginId& id);
void writePluginIdChunk(const PluginId& id, std::ostream& out);

} // namespace QV::FXF::DB
