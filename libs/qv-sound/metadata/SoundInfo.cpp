/*
 * Moves a sound's description between memory and two outside forms: a binary stream and a list of
 * keyed values. Tables of member pointers drive both. The stream holds no keys, only values in a
 * fixed order, so writing and reading have to walk the tables and the counted lists in the same
 * sequence. Both ways of loading pass attributes and pairs through the same small setters, which
 * skip empty names. Loading adds to the attributes and pairs already held, so an exact copy needs
 * a fresh record.
 */
#include "sound/metadata/SoundInfo.h"

#include "gp/runtime/Log.h"
#include "sound/PropertyList.h"
#include "sound/support/StreamAccess.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <exception>

namespace QV::SOUND {
namespace {

// The key serves the property list alone. In the stream a field is known by its position, so a
// new, removed or moved entry shifts everything stored after it.
template <class T>
struct Field {
    const char* key;
    T SoundFacts::*member;
};

// Each table is in stored order.

constexpr std::array<Field<std::uint32_t>, 2> versionFields{{
    {"sound-info-major-version", &SoundFacts::formatMajorVersion},
    {"sound-info-minor-version", &SoundFacts::formatMinorVersion},
}};

constexpr std::array<Field<std::string>, 5> textFields{{
    {"sound-info-sound-name", &SoundFacts::soundName},
    {"sound-info-author", &SoundFacts::author},
    {"sound-info-vendor", &SoundFacts::vendor},
    {"sound-info-comment", &SoundFacts::comment},
    {"sound-info-icon", &SoundFacts::icon},
}};

// Signed, so that -1 can stand for an unknown count. The stream stores the -1 itself; the property
// list shows an empty text.
constexpr std::array<Field<std::int32_t>, 2> countFields{{
    {"sound-info-num-inputs", &SoundFacts::inputCount},
    {"sound-info-num-outputs", &SoundFacts::outputCount},
}};

// The kind is in no table: the stream stores it right after these four, and the property list
// leaves it out.
constexpr std::array<Field<std::uint32_t>, 4> numberFields{{
    {"sound-info-tempo", &SoundFacts::tempoTimesTen},
    {"sound-info-cpu-usage", &SoundFacts::processorUsage},
    {"sound-info-mem-usage", &SoundFacts::memoryUsage},
    {"sound-info-load-time", &SoundFacts::loadTime},
}};

// These keys are numbered from 1.
constexpr std::string_view bankPathKey = "sound-info-bank-path-1-item-{}";
constexpr std::string_view attributeKey = "sound-info-attribute-{}";
constexpr std::string_view userValueKey = "sound-info-attribute-user-set-{}";
constexpr std::string_view propertyNameKey = "sound-info-property-{}-key";
constexpr std::string_view propertyValueKey = "sound-info-property-{}-value";

constexpr std::string_view logChannel = "QVS";

/// The sounds in this bank are instruments, although they were stored without a kind.
constexpr std::string_view kindlessInstrumentBank = "VX4";

void writeTexts(GP::Stream& stream, const auto& texts) {
    writeCount(stream, texts.size());
    for (const std::string& text : texts)
        stream.writeUtf16String(text);
}

// Pairs go out in the map's key order, so equal maps give equal bytes.
void writePairs(GP::Stream& stream, const std::map<std::string, std::string>& pairs) {
    writeCount(stream, pairs.size());
    for (const auto& [name, value] : pairs) {
        stream.writeUtf16String(name);
        stream.writeUtf16String(value);
    }
}

// The name is read in a statement of its own because C++ does not fix the order in which call
// arguments are evaluated. Two reads inside one call could swap name and value.
void readPairs(GP::Stream& stream, const auto& take) {
    readCounted(stream, [&] {
        const std::string name = stream.readUtf16String();
        take(name, stream.readUtf16String());
    });
}

} // namespace

Result SoundInfo::write(GP::Stream& stream) const {
    stream.writeUInt32(recordVersion);
    for (const auto& field : versionFields)
        stream.writeUInt32(this->*field.member);
    for (const auto& field : textFields)
        stream.writeUtf16String(this->*field.member);
    for (const auto& field : countFields)
        stream.writeInt32(this->*field.member);
    for (const auto& field : numberFields)
        stream.writeUInt32(this->*field.member);
    stream.writeInt32(static_cast<std::int32_t>(kind));

    writeCount(stream, 1); // the format has room for several bank paths
    // `bankPath` is a public member and may be longer than the limit. With five entries, the count
    // written is 3 and the first three follow.
    writeTexts(stream, std::span(bankPath).first(std::min(bankPath.size(), maxBankPathLength)));
    writeTexts(stream, attributes);
    writePairs(stream, userSetValues);
    writePairs(stream, properties);
    // The single writes go unchecked, so a refused one shows only here, when part of the record
    // may already be in the stream.
    return successIf(stream.ok());
}

// Values go straight into the record, so a failure leaves it partly filled. `SoundMetadata::read`
// therefore reads into a temporary one.
Result SoundInfo::read(GP::Stream& stream) {
    try {
        // Just this one result ends the read here. After any other, reading goes on and the
        // stream's state decides at the end.
        if (expectVersion(stream, recordVersion) == Result::UnsupportedVersion) return Result::UnsupportedVersion;
        readFields(stream);
        readBankPath(stream);
        readCounted(stream, [&] { addAttribute(stream.readUtf16String()); });
        // This also adds the attribute when the list before it lacked the name.
        readPairs(stream, [this](const auto& name, const auto& value) { setUserValue(name, value); });
        readPairs(stream, [this](const auto& name, const auto& value) { mergeProperty(name, value); });
        return stream.ok() ? Result::Success : Result::BadSoundInfo;
    } catch (const std::exception& error) {
        if (GP::Log::isChannelEnabled(logChannel))
            GP::Log::print(logChannel, fmt::format("exception in SoundInfo::read ({})", error.what()));
        return Result::BadSoundInfo;
    }
}

void SoundInfo::readFields(GP::Stream& stream) {
    for (const auto& field : versionFields)
        this->*field.member = stream.readUInt32();
    for (const auto& field : textFields)
        this->*field.member = stream.readUtf16String();
    for (const auto& field : countFields)
        this->*field.member = stream.readInt32();
    for (const auto& field : numberFields)
        this->*field.member = stream.readUInt32();
    kind = SoundKind{stream.readInt32()};
}

// Must run after `readFields`, as it looks at the kind and may replace it. The entries of later
// paths, and those past the limit, are still read, or the attributes would start at the wrong
// place. From the paths A, B, C, D and E, F it keeps A, B, C.
void SoundInfo::readBankPath(GP::Stream& stream) {
    bankPath.clear();
    bool firstPath = true;
    readCounted(stream, [&] {
        readCounted(stream, [&] {
            std::string entry = stream.readUtf16String();
            if (firstPath && bankPath.size() < maxBankPathLength) bankPath.push_back(std::move(entry));
        });
        firstPath = false;
    });
    // A number that names no kind reads as none, and would turn into an instrument on the next read.
    const bool kindless = kindOfFlags(static_cast<std::uint32_t>(kind)) == SoundKind::None;
    // With this bank in front, a stored 0 or 16 becomes an instrument. A stored 3 stays: taken as
    // flags, its lowest bit names a kind.
    if (kindless && !bankPath.empty() && bankPath.front() == kindlessInstrumentBank) kind = SoundKind::Instrument;
}

void SoundInfo::addProperties(PropertyList& list) const {
    list.add("sound-info-sound-info-version", recordVersion);
    for (const auto& [key, member] : versionFields)
        list.add(key, this->*member);
    for (const auto& [key, member] : textFields)
        list.add(key, this->*member);
    for (const auto& [key, member] : numberFields)
        list.add(key, this->*member);
    for (const auto& [key, member] : countFields)
        list.add(key, this->*member == unknownCount ? "" : std::to_string(static_cast<std::uint32_t>(this->*member)));

    for (std::size_t number = 0; const std::string& entry : bankPath)
        list.add(fmt::format(bankPathKey, ++number), entry);
    // A user value takes the number of its attribute, so these numbers can have gaps: if only the
    // second attribute has one, only number 2 is listed. A value whose attribute is not in the set
    // is not listed.
    for (std::size_t number = 0; const std::string& attribute : attributes) {
        list.add(fmt::format(attributeKey, ++number), attribute);
        if (const auto value = userSetValues.find(attribute); value != userSetValues.end())
            list.add(fmt::format(userValueKey, number), value->second);
    }
    for (std::size_t number = 0; const auto& [name, value] : properties) {
        list.add(fmt::format(propertyNameKey, ++number), name);
        list.add(fmt::format(propertyValueKey, number), value);
    }
}

void SoundInfo::readProperties(const PropertyList& list) {
    for (const auto& [key, member] : versionFields)
        list.getUInt(key, this->*member);
    for (const auto& [key, member] : textFields)
        list.getText(key, this->*member);
    for (const auto& [key, member] : numberFields)
        list.getUInt(key, this->*member);
    for (const auto& [key, member] : countFields)
        list.getInt(key, this->*member);

    std::string name;
    std::string value;
    // Numbered keys are followed up to the first one missing. With 1, 2 and 4 in the list, two
    // entries are taken.
    for (std::size_t number = 1; number <= maxBankPathLength && list.getText(fmt::format(bankPathKey, number), name);
         ++number)
        bankPath.push_back(name);
    for (std::size_t number = 1; list.getText(fmt::format(attributeKey, number), name); ++number) {
        addAttribute(name);
        if (list.getText(fmt::format(userValueKey, number), value)) setUserValue(name, value);
    }
    // A name without a value ends the list too, so later pairs are not reached.
    for (std::size_t number = 1; list.getText(fmt::format(propertyNameKey, number), name) &&
                                 list.getText(fmt::format(propertyValueKey, number), value);
         ++number)
        mergeProperty(name, value);
}

void SoundInfo::addAttribute(const std::string& name) {
    if (!name.empty()) attributes.insert(name);
}

// An empty value removes the user's value but leaves the attribute, or adds it if it was not
// there.
void SoundInfo::setUserValue(const std::string& name, const std::string& value) {
    if (name.empty()) return;
    attributes.insert(name);
    if (value.empty())
        userSetValues.erase(name);
    else
        userSetValues[name] = value;
}

// Unlike a user value, a property already held is not replaced: with "1" held, merging "2" keeps
// "1". To change it, an empty value has to remove it first.
void SoundInfo::mergeProperty(const std::string& name, const std::string& value) {
    if (name.empty()) return;
    if (value.empty())
        properties.erase(name);
    else
        properties.try_emplace(name, value);
}

} // namespace QV::SOUND
