#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QV::GP {

class IStorage;

// A container is a chain of metadata blocks, each followed by its payload, and then a chain of tables of contents:
//
//     header | index map, if flagged | entries | closing entry | the entries' data
//
// Numbers are little-endian and names are UTF-16. The header and the entries of a table all have one size.

struct MetadataBlock {
    static constexpr std::uint64_t size = 256;
    enum class Type : std::uint32_t { Content = 1, Parts = 2 };

    std::uint64_t position = 0;
    Type type = Type::Parts;
    std::string name{};          ///< Of a content block.
    std::uint32_t partsWord = 0; ///< Of a parts block; it has no meaning here and is written back unchanged.
    std::uint32_t partCount = 0; ///< Of a parts block.
    std::uint32_t payloadLength = 0;

    std::uint64_t end() const { return position + size + payloadLength; }
};

struct IndexMapEntry {
    std::uint32_t entryPosition;
    std::uint32_t itemIndex;
};

struct TocDescriptor {
    static constexpr std::uint64_t narrowRecordSize = 160;
    static constexpr std::uint64_t wideRecordSize = 640;

    std::uint64_t headerPosition = 0;
    std::uint64_t recordSize = narrowRecordSize;
    std::uint32_t count = 0;
    std::uint64_t dataLength = 0;
    bool hasIndexMap = false;
    std::vector<IndexMapEntry> indexMap{}; ///< Ascending by item index.

    std::uint64_t indexMapPosition() const { return headerPosition + recordSize; }
    std::uint64_t indexMapSize() const { return hasIndexMap ? count * sizeof(IndexMapEntry) : 0; }
    std::uint64_t entryPosition(std::uint64_t entry) const {
        return indexMapPosition() + indexMapSize() + entry * recordSize;
    }
    std::uint64_t dataPosition() const { return entryPosition(std::uint64_t{count} + 1); }
    /// Safe for any `dataLength`, however large.
    bool endsBy(std::uint64_t position) const {
        return dataPosition() <= position && dataLength <= position - dataPosition();
    }
};

struct TocEntry {
    std::uint64_t offset = 0; ///< Of the item's data within the table's data.
    std::uint32_t index = 0;
    std::uint32_t revision = 0;
    std::uint64_t valueA = 0;
    std::uint64_t valueB = 0;
    std::string name{};
};

/// Up to `count` bytes; fewer, and a failed storage, where it ends or cannot be read.
std::string readBytesAt(IStorage& storage, std::uint64_t position, std::uint64_t count);

/// The chain of blocks at `position`, as far as their records end by `end`. The last one's payload may not.
std::vector<MetadataBlock> readMetadataBlocks(IStorage& storage, std::uint64_t position, std::uint64_t end);
std::string encodePartsBlock(std::uint32_t partsWord, std::uint32_t partCount);

/// The record size that the first four bytes of a table's header ask for.
std::uint64_t recordSizeOf(std::string_view header);
/// These two take a whole record. Nothing when it lacks the marks of a header.
std::optional<TocDescriptor> decodeTocHeader(std::string_view record, std::uint64_t position);
TocEntry decodeTocEntry(std::string_view record);
std::vector<IndexMapEntry> decodeIndexMap(std::string_view bytes);

} // namespace QV::GP
