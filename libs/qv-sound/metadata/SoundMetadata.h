#pragma once

#include "gp/values/Version.h"
#include "sound/Result.h"
#include "sound/metadata/AttributeTaxonomy.h"
#include "sound/metadata/SoundFacts.h"

#include <map>
#include <set>

namespace QV::GP {
class Stream;
}

namespace QV::SOUND {

/// The description of a sound as programs work with it. It is stored as a `SoundInfo`.
struct SoundMetadata : SoundFacts {
    using ValuesBySubtype = std::map<std::string, std::set<std::string>>;

    std::map<std::string, ValuesBySubtype> attributeTable; ///< by type
    std::set<std::string> modes;
    std::set<std::string> plainAttributes; ///< stored texts that were not understood
    std::map<std::string, std::string> properties;
    std::map<std::string, std::string> unparsedProperties; ///< stored pairs that were not understood
    std::uint32_t deviceTypeFlags = 0;
    ContentKind soundType = ContentKind::None;
    float tempoBpm = 0;
    std::int32_t colour = 0;
    std::uint64_t visibility = 0;
    GP::Version writerVersion;
    GP::Version minimumVersion;

    void addType(const std::string& type);
    void addSubtype(const std::string& type, const std::string& subtype);
    void addAttributeValue(const std::string& type, const std::string& subtype, const std::string& value);

    /// Takes at most three entries, up to the first empty one.
    void setBankPath(std::vector<std::string> path);

    /// Also sets the kind.
    void setFlags(std::uint32_t flags);

    /// First stamps the record with the library's version.
    Result write(GP::Stream& stream);

    /// Leaves the record alone on failure.
    Result read(GP::Stream& stream);

    bool operator==(const SoundMetadata&) const = default;
};

} // namespace QV::SOUND
