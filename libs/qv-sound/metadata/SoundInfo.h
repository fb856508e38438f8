#pragma once

#include "sound/Result.h"
#include "sound/metadata/SoundFacts.h"

#include <map>
#include <set>

namespace QV::GP {
class Stream;
}

namespace QV::SOUND {

class PropertyList;
struct SoundMetadata;

/// The stored form of a sound's description. What `SoundMetadata` has beyond it travels as escaped attribute texts
/// and as reserved properties.
struct SoundInfo : SoundFacts {
    static constexpr std::uint32_t recordVersion = 2;

    std::set<std::string> attributes;
    std::map<std::string, std::string> userSetValues; ///< by attribute
    std::map<std::string, std::string> properties;

    static SoundInfo fromMetadata(const SoundMetadata& metadata);
    SoundMetadata toMetadata() const;

    Result write(GP::Stream& stream) const;

    /// `UnsupportedVersion`, or `BadSoundInfo` for any other failure. Never throws.
    Result read(GP::Stream& stream);

    void addProperties(PropertyList& list) const;

    /// Merges the listed values into the record.
    void readProperties(const PropertyList& list);

private:
    /// All three ignore an empty name. An empty value removes what is there.
    void addAttribute(const std::string& name);
    void setUserValue(const std::string& name, const std::string& value);
    void mergeProperty(const std::string& name, const std::string& value);

    void readFields(GP::Stream& stream);
    void readBankPath(GP::Stream& stream);
};

} // namespace QV::SOUND
