/*
 * Builds stored records as plain byte strings, from single little-endian numbers up to a whole
 * repository. The number and text helpers feed frame, a frame nests by being the base of the next
 * one, record puts a header and children around a frame, and child prefixes a record for its
 * parent. Sizes are taken from finished inner strings, so a record is assembled from the inside
 * out. The string constants use those defined above them, so their order matters.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Assembles containers by hand, without any of the library's code, so that a mistake which the reader and the writer
/// share still shows.
namespace QV::TEST::LAYOUT {

inline std::string u8(std::uint8_t value) {
    return std::string(1, static_cast<char>(value));
}

// The lowest byte comes first whatever the machine's own order, so 0x10700E gives the bytes 0E 70
// 10 00.
inline std::string u32(std::uint32_t value) {
    return u8(value & 255) + u8(value >> 8 & 255) + u8(value >> 16 & 255) + u8(value >> 24);
}

inline std::string u64(std::uint64_t value) {
    return u32(value & 0xFFFFFFFF) + u32(value >> 32);
}

inline std::string f32(float value) {
    return u32(std::bit_cast<std::uint32_t>(value));
}

inline std::string words(std::initializer_list<std::uint32_t> values) {
    std::string bytes;
    for (const std::uint32_t value : values)
        bytes += u32(value);
    return bytes;
}

// The length counts characters, not bytes: "Hi" gives a 2 and then four bytes, since the zero
// after each Latin-1 character completes a UTF-16 unit.
inline std::string text(std::string_view latin1) {
    std::string bytes = u32(latin1.size());
    for (const char character : latin1)
        bytes += {character, '\0'};
    return bytes;
}

inline std::string texts(std::initializer_list<std::string_view> values) {
    std::string bytes;
    for (const std::string_view value : values)
        bytes += text(value);
    return bytes;
}

inline std::string byteString(const std::string& bytes) {
    return u32(bytes.size()) + bytes;
}

inline std::string fileReference(const std::string& url) {
    return u32(3) + u8(1) + u8(1) + url + '\0';
}

/// Every record gets this id.
inline const std::string itemId = "0123456789abcdef";

inline std::string frame(std::uint32_t type, const std::string& base, const std::string& fields = {},
                         std::uint32_t version = 1) {
    // The size includes its own eight bytes: 8, the tag's 4, and 4 each for the type, the 1 and
    // the version make 24. The version stands behind the base, so its offset is 20 plus the size
    // of the base.
    return u64(24 + base.size() + fields.size()) + "DSVQ" + u32(type) + u32(1) + base + u32(version) + fields;
}

inline const std::string itemFrame = frame(1, "");
inline const std::string authorizationFrame = frame(106, itemFrame);

/// A record under a key; the type is that of its outermost frame.
inline std::string child(std::uint32_t key, const std::string& record) {
    // The header takes 40 bytes and the frame's size 8 more, so the eight bytes from 48 are the
    // outermost frame's tag and type. A bare frame passed here would give wrong bytes.
    return u32(key) + record.substr(48, 8) + record;
}

inline std::string record(const std::string& frames, const std::vector<std::string>& children = {}) {
    std::string body = frames + u32(1) + u32(children.size());
    for (const std::string& entry : children)
        body += entry;
    // The 40 are this header: 8 + 4 + 4 + 4 + 4 and the 16 of the id. The size covers the children
    // too.
    return u64(40 + body.size()) + u32(1) + "hsvq" + u32(1) + u32(0) + itemId + body;
}

inline const std::string plainItem = record(itemFrame);

inline std::string root(const std::vector<std::string>& children = {}) {
    const std::string reference = u32(1) + u32(0) + texts({"", "", "000"});
    // The first word packs a version, with twelve bits of patch below eight bits of minor:
    // 0x10700E is 1.7.14.
    return record(frame(118, authorizationFrame, words({0x10700E, 0, 1}) + reference + std::string(16, '\0')),
                  children);
}

inline std::string rootHolding(const std::string& childRecord) {
    return root({child(0, childRecord)});
}

inline std::string bankFrame(std::string_view name) {
    return frame(100, itemFrame, text(name));
}

inline std::string presetFrame(bool factory = false, std::string_view version = "1.6.3.0") {
    return frame(101, authorizationFrame, u8(factory) + u32(29) + u32(1) + text(version));
}

inline std::string binaryChunk(const std::string& data) {
    return u32(1) + u64(data.size()) + data;
}

inline std::string presetChunkItem(const std::string& state) {
    return record(frame(109, itemFrame, u32(1) + binaryChunk(state) + u32(0) + u32(0)));
}

/// The stored form of metadata that has nothing but a name.
inline std::string soundInfo(std::string_view name) {
    // In the seven numbers after the texts, 0xFFFFFFFF is -1 for inputs and outputs. The next five
    // words are counts: one bank path with no entries, no attributes, no user-set values and seven
    // properties.
    return words({2, 1, 0}) + texts({name, "", "", "", ""}) + words({0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, 0, 0}) +
           words({1, 0, 0, 0, 7}) +
           texts({"\\@color", "0", "\\@devicetypeflags", "0", "\\@soundtype", "0", "\\@tempo", "0", "\\@verl", "1.7.14",
                  "\\@verm", "1.7.14", "\\@visib", "0"});
}

inline std::string soundInfoItem(std::string_view name) {
    return record(frame(108, itemFrame, soundInfo(name)));
}

/// The state of a component that has only these float parameters, as its chunk holds it.
inline std::string componentState(const std::vector<std::pair<std::string_view, float>>& parameters) {
    std::string state = words({1, 0}) + u8(0) + u32(parameters.size());
    for (const auto& [identifier, value] : parameters)
        state += text(identifier) + f32(value);
    return state;
}

/// Valid FastLZ that shrinks nothing.
inline std::string literalRuns(const std::string& raw) {
    std::string packed;
    // A control byte below 32 announces one literal byte more than its value, so a run ends at 32.
    // 72 bytes become runs of 32, 32 and 8 behind the bytes 31, 31 and 7, which makes 75.
    for (std::size_t at = 0; at < raw.size(); at += 32) {
        const std::string run = raw.substr(at, 32);
        packed += u8(run.size() - 1) + run;
    }
    return packed;
}

// The raw size is a separate argument so that a test can state one that does not fit the packed
// bytes.
inline std::string packedFrame(std::uint32_t rawSize, const std::string& packed) {
    return frame(115, itemFrame, u8(1) + u32(rawSize) + byteString(packed));
}

inline std::string packedFrame(const std::string& storedRoot) {
    return packedFrame(storedRoot.size(), literalRuns(storedRoot));
}

inline std::string inlineFrame(const std::string& storedRoot) {
    return frame(115, itemFrame, u8(0) + storedRoot);
}

inline std::string plainHolding(const std::string& childRecord) {
    return record(itemFrame, {child(0, childRecord)});
}

/// A preset of any application, with a record id of 16 bytes, named "Bank" and packed as no program of ours would.
inline std::string presetOf(std::uint32_t application, std::string_view id, const std::string& state,
                            bool factory = false) {
    const std::string content = record(frame(116, packedFrame(plainHolding(presetChunkItem(state))), u8(0)));
    const std::string author = u8(factory) + u32(application) + u32(1) + text("4.1.0.0");
    std::string preset = record(
        frame(101, authorizationFrame, author),
        {child(0, soundInfoItem("Bank")), child(2, record(frame(121, itemFrame, words({1, 0})))), child(1, content)});
    // The id starts at byte 24 of the header. One of another length would shift what follows and
    // leave the size field wrong.
    return preset.replace(24, id.size(), id);
}

/// A repository with one preset whose content is packed.
inline std::string presetFile(std::string_view name, const std::string& state) {
    const std::string content = record(frame(116, packedFrame(plainHolding(presetChunkItem(state))), u8(0)));
    return rootHolding(
        record(presetFrame(), {child(0, soundInfoItem(name)), child(2, record(frame(121, itemFrame, words({1, 0})))),
                               child(1, content)}));
}

} // namespace QV::TEST::LAYOUT
