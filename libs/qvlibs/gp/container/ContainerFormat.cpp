/*
 * Translates between a container's fixed-size records and their structs, field by field at byte
 * offsets. `readBytesAt` fetches the bytes and reports short reads through the storage's failed
 * state. `readMetadataBlocks` walks a chain itself, while the table decoders take bytes that the
 * caller has loaded, with a header's record size found first by `recordSizeOf`.
 */
#include "gp/container/ContainerFormat.h"

#include "gp/storage/IStorage.h"
#include "gp/text/Utf.h"

#include <cstring>

namespace QV::GP {
namespace {

constexpr std::string_view metadataMarker = "/\\ QV FC MTD  /\\";
constexpr std::string_view tocMarker = "/\\ QV FC TOC  /\\";
constexpr std::uint64_t tocFiller = 0xF0F0F0F0F0F0F0F0;
constexpr std::uint32_t wideTocKind = 1;
constexpr std::uint32_t indexMapFlag = 1;
constexpr std::size_t blockNameBytes = 64;

namespace blockOffset {
constexpr std::size_t name = 66, type = 132, partsWord = 136, partCount = 144, payloadLength = 148;
}
namespace headerOffset {
constexpr std::size_t kind = 0, zero = 4, filler = 8, count = 16, flags = 20, dataLength = 24, marker = 32;
}
namespace entryOffset {
constexpr std::size_t offset = 0, index = 8, revision = 12, valueA = 16, valueB = 24, name = 32;
}

// Copying avoids any demand on alignment. A record that ends inside the field leaves the other
// bytes zero, but an offset past its end throws. The bytes are taken in the host's order.
template <typename Value>
Value field(std::string_view record, std::size_t offset) {
    Value value{};
    record.copy(reinterpret_cast<char*>(&value), sizeof value, offset);
    return value;
}

void setField(std::string& record, std::size_t offset, std::uint32_t value) {
    std::memcpy(&record[offset], &value, sizeof value);
}

/// A name ends at its NUL or with its field.
std::string nameIn(std::string_view bytes) {
    // Halving drops an odd last byte. The string keeps a NUL after its last unit, so a name that
    // fills its whole field still ends there.
    std::u16string units(bytes.size() / sizeof(char16_t), 0);
    std::memcpy(units.data(), bytes.data(), units.size() * sizeof(char16_t));
    return wideToUtf8(units.c_str());
}

} // namespace

std::string readBytesAt(IStorage& storage, std::uint64_t position, std::uint64_t count) {
    storage.seek64(static_cast<std::int64_t>(position), SeekOrigin::Begin);
    std::string bytes(count, '\0');
    // Trimmed to what arrived, so callers can tell a short read by the size alone.
    bytes.resize(storage.read(bytes.data(), count));
    if (bytes.size() < count) storage.markFailed();
    return bytes;
}

std::vector<MetadataBlock> readMetadataBlocks(IStorage& storage, std::uint64_t position, std::uint64_t end) {
    std::vector<MetadataBlock> blocks;
    // Each step moves on by at least the 256 bytes of a record, so the walk ends. A block at 0
    // with a payload of 100 puts the next one at 356.
    for (; position + MetadataBlock::size <= end; position = blocks.back().end()) {
        const std::string bytes = readBytesAt(storage, position, MetadataBlock::size);
        const std::string_view record = bytes;
        // A missing marker is the normal end of the chain; a short read ends it too, but leaves
        // the storage failed.
        if (record.size() < MetadataBlock::size || !record.starts_with(metadataMarker)) break;
        blocks.push_back({position, field<MetadataBlock::Type>(record, blockOffset::type),
                          nameIn(record.substr(blockOffset::name, blockNameBytes)),
                          field<std::uint32_t>(record, blockOffset::partsWord),
                          field<std::uint32_t>(record, blockOffset::partCount),
                          field<std::uint32_t>(record, blockOffset::payloadLength)});
    }
    return blocks;
}

std::string encodePartsBlock(std::uint32_t partsWord, std::uint32_t partCount) {
    std::string record(metadataMarker);
    // The added bytes are zero, which leaves the name empty and the payload length 0.
    record.resize(MetadataBlock::size);
    setField(record, blockOffset::type, static_cast<std::uint32_t>(MetadataBlock::Type::Parts));
    setField(record, blockOffset::partsWord, partsWord);
    setField(record, blockOffset::partCount, partCount);
    return record;
}

std::uint64_t recordSizeOf(std::string_view header) {
    // Any kind other than 1 means narrow records, and so does an empty header, which reads as 0.
    const bool wide = field<std::uint32_t>(header, headerOffset::kind) == wideTocKind;
    return wide ? TocDescriptor::wideRecordSize : TocDescriptor::narrowRecordSize;
}

std::optional<TocDescriptor> decodeTocHeader(std::string_view record, std::uint64_t position) {
    const bool marked = field<std::uint32_t>(record, headerOffset::zero) == 0 &&
                        field<std::uint64_t>(record, headerOffset::filler) == tocFiller &&
                        record.substr(headerOffset::marker).starts_with(tocMarker);
    if (!marked) return std::nullopt;
    // The length of `record` becomes the table's record size, on which all its positions rest. A
    // header of 160 bytes at 1000 with two entries and no map puts the entries at 1160 and 1320,
    // the closing entry at 1480 and the data at 1640.
    return TocDescriptor{position, record.size(), field<std::uint32_t>(record, headerOffset::count),
                         field<std::uint64_t>(record, headerOffset::dataLength),
                         (field<std::uint32_t>(record, headerOffset::flags) & indexMapFlag) != 0};
}

TocEntry decodeTocEntry(std::string_view record) {
    return {field<std::uint64_t>(record, entryOffset::offset),   field<std::uint32_t>(record, entryOffset::index),
            field<std::uint32_t>(record, entryOffset::revision), field<std::uint64_t>(record, entryOffset::valueA),
            field<std::uint64_t>(record, entryOffset::valueB),   nameIn(record.substr(entryOffset::name))};
}

std::vector<IndexMapEntry> decodeIndexMap(std::string_view bytes) {
    // A rest of fewer than eight bytes is dropped.
    std::vector<IndexMapEntry> map(bytes.size() / sizeof(IndexMapEntry));
    for (std::size_t i = 0; i < map.size(); ++i)
        map[i] = field<IndexMapEntry>(bytes, i * sizeof(IndexMapEntry));
    return map;
}

} // namespace QV::GP
