/*
 * Converts a sound's description between the form programs use and the stored one. On the way out,
 * the attribute table and the modes are flattened into one set of texts, and fields without a
 * stored place of their own become reserved properties. On the way back the plain fields come
 * first, then the properties, which can refine them, and last the attributes, whose words are
 * looked up by the stored kind. Keys and texts whose form cannot be read are kept raw, so that the
 * next conversion can store them again.
 */
#include "sound/metadata/SoundInfo.h"

#include "gp/text/NumberParsing.h"
#include "gp/text/ParseWhole.h"
#include "gp/text/Text.h"
#include "sound/metadata/AttributeText.h"
#include "sound/metadata/SoundMetadata.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace QV::SOUND {
namespace {

/// The taxonomy takes the kind's number as its flags.
std::uint32_t flagsOf(SoundKind kind) {
    return static_cast<std::uint32_t>(kind);
}

// Only the text is escaped. The marker stays as it is, so that `takeMarker` can find it in front.
std::string marked(std::string_view marker, std::string_view text) {
    return std::string(marker) + escapeAttributeText(text);
}

// Without a match the text is left untouched, so a caller can go on to try another marker.
bool takeMarker(std::string_view& text, std::string_view marker) {
    if (!text.starts_with(marker)) return false;
    text.remove_prefix(marker.size());
    return true;
}

// Reading a token takes it off the front of `text`. Anything left over means that the text was
// more than one token, and it is refused as a whole.
std::optional<std::string> wholeToken(std::string_view text) {
    std::string token = readEscapedToken(text);
    if (!text.empty()) return std::nullopt;
    return token;
}

// The parser fills a signed number. The cast keeps all 32 bits, which matters for flags and for
// the bits of a float.
std::optional<std::uint32_t> hexadecimal(std::string_view text) {
    std::int32_t bits = 0;
    if (GP::parseHex(text, 0, bits) == GP::noNumber) return std::nullopt;
    return static_cast<std::uint32_t>(bits);
}

/// With an optional sign. A minus sign wraps an unsigned number.
template <class Integer>
std::optional<Integer> decimal(std::string_view text) {
    // "+5" is parsed as "5". In "+-5" the plus stays, so that the parser gets the whole text and
    // not a plain "-5".
    if (text.starts_with('+') && !text.starts_with("+-")) return GP::parseWhole<Integer>(text.substr(1));
    if (std::is_signed_v<Integer> || !text.starts_with('-')) return GP::parseWhole<Integer>(text);
    // Reached for unsigned types alone: "-1" read as 64 bits gives 0 - 1, which is
    // 18446744073709551615. Signed types leave the minus to the parser.
    const auto magnitude = GP::parseWhole<Integer>(text.substr(1));
    return magnitude ? std::optional<Integer>(0 - *magnitude) : std::nullopt;
}

// Kind n needs bit n - 1: flags 4 agree with kind 3, as 4 >> 2 is 1, but not with kind 2. The
// range is checked before the shift because a stored kind can be any number, and shifting by 32 or
// more is undefined.
bool flagsAgreeWith(std::uint32_t flags, SoundKind kind) {
    if (kind == SoundKind::None) return kindOfFlags(flags) == SoundKind::None;
    return kind > SoundKind::None && kind <= SoundKind::FourthDevice && (flags >> (flagsOf(kind) - 1) & 1) != 0;
}

/// A program that knows only the plain fields may have changed them since; then they win over the exact values.
void readFlags(SoundMetadata& metadata, std::string_view text, const SoundInfo& stored) {
    // When the text is refused, the flags that `toMetadata` derived from the kind stay in force.
    if (const auto flags = hexadecimal(text); flags && flagsAgreeWith(*flags, stored.kind)) metadata.setFlags(*flags);
}

// The property holds the bits of the exact float, the plain field whole tenths. An exact 120.25 is
// 1202.5 tenths and is accepted beside a stored 1202. Beside 1300 it is refused, and the tempo
// stays at the 130 derived from the plain field.
void readTempo(SoundMetadata& metadata, std::string_view text, const SoundInfo& stored) {
    constexpr double toleranceTenths = 0.75;
    const auto bits = hexadecimal(text);
    if (!bits) return;
    const auto tempoBpm = std::bit_cast<float>(*bits);
    const double tenths = tempoBpm * 10.0;
    // NaN needs its own test, since every ordered comparison with it is false and it would pass
    // the tolerance.
    if (std::isnan(tenths) || std::abs(tenths - stored.tempoTimesTen) >= toleranceTenths) return;
    // With 1202.5 tenths beside a stored 1202, the difference is 0.5 and 1202 stays, where
    // rounding would give 1203. At about 1202.6 the difference exceeds 0.5 and the field becomes
    // 1203.
    metadata.tempoBpm = tempoBpm;
    // Between two nearest whole tenths the stored one wins, or the next read would move it again.
    const double wholeTenths =
        std::abs(tenths - stored.tempoTimesTen) <= 0.5 ? stored.tempoTimesTen : std::round(tenths);
    // Converting a double outside the target's range is undefined, hence the clamp. About -0.7
    // tenths beside a stored 0 passes the tolerance, rounds to -1 and ends as 0.
    metadata.tempoTimesTen =
        static_cast<std::uint32_t>(std::clamp<double>(wholeTenths, 0, std::numeric_limits<std::uint32_t>::max()));
}

// One entry serves both directions: `fromMetadata` calls `format` and `readProperty` calls `read`.
// The stored record is passed along so that a reader can compare its value with the plain fields.
struct ReservedProperty {
    std::string_view name;
    std::string (*format)(const SoundMetadata&);
    void (*read)(SoundMetadata&, std::string_view text, const SoundInfo& stored);
};

// The member is a template argument because a lambda with a capture does not convert to a function
// pointer.
template <GP::Version SoundMetadata::*Member>
constexpr ReservedProperty versionProperty(std::string_view name) {
    return {name, [](const SoundMetadata& metadata) { return GP::asciiOnly((metadata.*Member).toString(3)); },
            [](SoundMetadata& metadata, std::string_view text, const SoundInfo&) {
                metadata.*Member = GP::Version::parse(text);
            }};
}

// These names are part of the stored form. A stored name that is no longer in this table would end
// up among the unparsed properties.
constexpr std::array reservedProperties{
    ReservedProperty{"devicetypeflags",
                     [](const SoundMetadata& metadata) { return fmt::format("{:X}", metadata.deviceTypeFlags); },
                     readFlags},
    ReservedProperty{"soundtype",
                     [](const SoundMetadata& metadata) { return std::to_string(static_cast<int>(metadata.soundType)); },
                     [](SoundMetadata& metadata, std::string_view text, const SoundInfo&) {
                         if (const auto type = decimal<std::int32_t>(text)) metadata.soundType = ContentKind{*type};
                     }},
    ReservedProperty{"tempo",
                     [](const SoundMetadata& metadata) {
                         // Storing the bits avoids decimal rounding: 120.0 is written as
                         // "42F00000".
                         return fmt::format("{:X}", std::bit_cast<std::uint32_t>(metadata.tempoBpm));
                     },
                     readTempo},
    ReservedProperty{"color", [](const SoundMetadata& metadata) { return std::to_string(metadata.colour); },
                     [](SoundMetadata& metadata, std::string_view text, const SoundInfo&) {
                         metadata.colour = decimal<std::int32_t>(text).value_or(metadata.colour);
                     }},
    ReservedProperty{"visib", [](const SoundMetadata& metadata) { return std::to_string(metadata.visibility); },
                     [](SoundMetadata& metadata, std::string_view text, const SoundInfo&) {
                         metadata.visibility = decimal<std::uint64_t>(text).value_or(0);
                     }},
    versionProperty<&SoundMetadata::writerVersion>("verl"),
    versionProperty<&SoundMetadata::minimumVersion>("verm"),
};

/// Words that the taxonomy knows are stored as they are; all others need a marker.
std::set<std::string> flattenAttributes(const SoundMetadata& metadata) {
    // The words are judged by the kind, not by `deviceTypeFlags`, as `toMetadata` does when it
    // reads them.
    const std::uint32_t flags = flagsOf(metadata.kind);
    std::set<std::string> texts = metadata.plainAttributes;
    for (const auto& [type, subtypes] : metadata.attributeTable) {
        const bool knownType = AttributeTaxonomy::isType(flags, type);
        const std::string typePath = marked(pathMarker, type);
        texts.insert(knownType ? type : typePath);
        for (const auto& [subtype, values] : subtypes) {
            const std::string subtypePath = typePath + marked(pathMarker, subtype);
            // A subtype goes bare only under a known type, because the reader has to find the type
            // of a bare word in the taxonomy. Values carry their full path in either case.
            texts.insert(knownType && AttributeTaxonomy::isSubType(flags, subtype) ? subtype : subtypePath);
            for (const std::string& value : values)
                texts.insert(subtypePath + marked(pathMarker, value));
        }
    }
    for (const std::string& mode : metadata.modes)
        texts.insert(AttributeTaxonomy::isMode(flags, mode) ? mode : marked(modeMarker, mode));
    if (const std::string_view content = attributeOf(metadata.soundType); !content.empty()) texts.emplace(content);
    return texts;
}

// False tells the caller to keep the pair under its raw key. A known reserved name counts as
// understood even if its value cannot be parsed, so such a value is not kept.
bool readProperty(SoundMetadata& metadata, std::string_view key, const std::string& value, const SoundInfo& stored) {
    const bool reserved = takeMarker(key, reservedMarker);
    const auto name = wholeToken(key);
    // A name that ends at a NUL in front could not be stored: kept as it is, the property survives the next read.
    if (!name || name->empty()) return false;
    if (!reserved) {
        // Keys arrive sorted. If two of them unescape to the same name, the first one wins.
        metadata.properties.try_emplace(*name, value);
        return true;
    }
    const auto property = std::ranges::find(reservedProperties, *name, &ReservedProperty::name);
    if (property == reservedProperties.end()) return false;
    property->read(metadata, value, stored);
    return true;
}

/// The text after the first marker: a type, a type and a subtype, or both and a value.
bool readAttributePath(SoundMetadata& metadata, std::string_view text) {
    const std::string type = readEscapedToken(text);
    if (text.empty()) {
        metadata.addType(type);
        return true;
    }
    if (!takeMarker(text, pathMarker)) return false;
    const std::string subtype = readEscapedToken(text);
    if (text.empty()) {
        metadata.addSubtype(type, subtype);
        return true;
    }
    if (!takeMarker(text, pathMarker)) return false;
    const auto subtypes = metadata.attributeTable.find(type);
    // A value is taken only when its subtype is already in the table; otherwise it is dropped, yet
    // still counts as understood. Subtype paths come in time, since a text sorts before any longer
    // one that begins with it.
    if (subtypes != metadata.attributeTable.end() && subtypes->second.contains(subtype))
        metadata.addAttributeValue(type, subtype, readEscapedToken(text));
    return true;
}

/// A word that the taxonomy does not know is dropped.
void classify(SoundMetadata& metadata, const std::string& word, std::uint32_t flags) {
    // The order of the tests decides for a word with several roles: one that is both a type and a
    // mode becomes a type.
    if (AttributeTaxonomy::isType(flags, word))
        metadata.addType(word);
    else if (AttributeTaxonomy::isSubType(flags, word))
        metadata.addSubtype(std::string(AttributeTaxonomy::typeOfSubType(flags, word).value()), word);
    else if (AttributeTaxonomy::isMode(flags, word))
        metadata.modes.insert(word);
    else if (const auto content = contentKindOf(word))
        metadata.soundType = *content;
}

bool readAttribute(SoundMetadata& metadata, std::string_view text, std::uint32_t flags) {
    if (takeMarker(text, pathMarker)) return readAttributePath(metadata, text);
    // A marked mode skips the taxonomy, so modes it does not know come back as well.
    const bool mode = takeMarker(text, modeMarker);
    const auto word = wholeToken(text);
    if (!word) return false;
    if (mode)
        metadata.modes.insert(*word);
    else
        classify(metadata, *word, flags);
    return true;
}

} // namespace

SoundInfo SoundInfo::fromMetadata(const SoundMetadata& metadata) {
    SoundInfo info;
    // Assigns just the shared base part; the other members are converted below.
    static_cast<SoundFacts&>(info) = metadata;
    info.attributes = flattenAttributes(metadata);
    // Neither `try_emplace` nor `insert` replaces an entry, so for equal keys the earlier step
    // wins.
    for (const auto& [name, value] : metadata.properties)
        info.properties.try_emplace(escapeAttributeText(name), value);
    info.properties.insert(metadata.unparsedProperties.begin(), metadata.unparsedProperties.end());
    for (const ReservedProperty& property : reservedProperties)
        info.properties.try_emplace(marked(reservedMarker, property.name), property.format(metadata));
    return info;
}

SoundMetadata SoundInfo::toMetadata() const {
    const SoundFacts defaults;
    SoundMetadata metadata;
    static_cast<SoundFacts&>(metadata) = *this;
    // The stored format numbers are not carried over: the result starts again at 1 and 0.
    metadata.formatMajorVersion = defaults.formatMajorVersion;
    metadata.formatMinorVersion = defaults.formatMinorVersion;
    // Flags and tempo are first derived from the plain fields, so a record without reserved
    // properties still gets them. This has to precede the properties, which may put exact values
    // in their place.
    metadata.setFlags(flagsOf(kind));
    metadata.tempoBpm = static_cast<float>(tempoTimesTen) * 0.1f;

    for (const auto& [key, value] : properties)
        if (!readProperty(metadata, key, value, *this)) metadata.unparsedProperties.try_emplace(key, value);

    // A sound without a kind but with the multi attribute has its words looked up as an
    // instrument's. Its own kind is not changed by this.
    const bool multi = kind == SoundKind::None && attributes.contains(std::string(attributeOf(ContentKind::Multi)));
    // Comes after the properties, so a content word among the attributes replaces the sound type
    // that a property gave.
    for (const std::string& text : attributes)
        if (!readAttribute(metadata, text, flagsOf(multi ? SoundKind::Instrument : kind)))
            metadata.plainAttributes.insert(text);
    return metadata;
}

} // namespace QV::SOUND
