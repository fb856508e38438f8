#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace QV::SOUND {

/// The fixed vocabulary in which sounds are described: one table for instruments and one for effects. Any thread.
class AttributeTaxonomy {
public:
    /// Flag bits that select the tables.
    static constexpr std::uint32_t instruments = 1;
    static constexpr std::uint32_t effects = 2;

    /// These three consult only the first table selected.
    static bool isType(std::uint32_t flags, std::string_view text);
    static bool isSubType(std::uint32_t flags, std::string_view text);
    static bool isMode(std::uint32_t flags, std::string_view text);

    /// Searches every table selected, instruments first.
    static std::optional<std::string_view> typeOfSubType(std::uint32_t flags, std::string_view subType);
};

/// What a sampler file holds. Stored data may hold any value.
enum class ContentKind : std::int32_t { None = 0, Multi = 5, Bank = 6, Instrument = 7, Group = 8, Preset = 9 };

/// The kind that an attribute such as "DrovenkBank" names.
std::optional<ContentKind> contentKindOf(std::string_view attribute);

/// The attribute that names the kind; empty when there is none.
std::string_view attributeOf(ContentKind kind);

} // namespace QV::SOUND
