/*
 * Loads the tables of contents in a byte range and finds items in them by index or name.
 * `loadTocs` fills `tocs_`, which the lookups load on demand and search through `lookUp`. A found
 * item is either adopted by this parser, through the `openItem` methods, or given to a child
 * parser by `resolveSubpath`. Parent and child work on the same storage, so loading and lookups
 * put its position back when done.
 */
#include "gp/container/FileContainerParser.h"

#include "gp/container/FileContainerStorage.h"
#include "gp/text/NumberParsing.h"

#include <fmt/core.h>

#include <algorithm>

namespace QV::GP {
namespace {

ContainerItem rootItem() {
    return {TocEntry{.name = "/\\/\\"}};
}

/// Runs `work` and puts the position back. A storage that the work made fail stays failed.
template <typename Work>
auto keepingPosition(IStorage& storage, Work work) {
    const std::int64_t position = std::max<std::int64_t>(storage.tell64(), 0);
    storage.seek64(position, SeekOrigin::Begin);
    auto result = work();
    // Noted before the seek back and marked again after it, so that the seek cannot hide a
    // failure.
    const bool failed = !storage.ok();
    storage.seek64(position, SeekOrigin::Begin);
    if (failed) storage.markFailed();
    return result;
}

} // namespace

FileContainerParser::FileContainerParser(FileContainerStorage& storage, ContainerItem item,
                                         const FileContainerParser* parent)
    : storage_(storage), item_(std::move(item)), parent_(parent) {}

FileContainerParser::FileContainerParser(FileContainerStorage& storage)
    : FileContainerParser(storage, rootItem(), nullptr) {}

void FileContainerParser::resetParser() {
    item_ = rootItem();
    child_.reset();
    tocs_.clear();
}

bool FileContainerParser::loadTocs() {
    if (!storage_.isOpen()) return false;
    tocs_.clear();
    // A root covers the whole storage, a child only its item's data.
    const std::uint64_t offset = parent_ ? item_.dataStart : 0;
    const std::uint64_t length = parent_ ? item_.size : MultiPartStorage::unlimited;
    const Failure failure = keepingPosition(storage_, [&] { return getAvailableTocsFromRange(offset, length); });
    if (failure.empty()) return true;

    // A wrong marker can come from a perfectly good read, so the storage need not have failed yet.
    storage_.markFailed();
    return storage_.fail(fmt::format("Error: getAvailableTocsFromRange failed ({2}), range offset = {0}, length = {1}",
                                     offset, length, failure));
}

// An empty `Failure` stands for success, here and in the other methods that return one.
FileContainerParser::Failure FileContainerParser::getAvailableTocsFromRange(std::uint64_t offset,
                                                                            std::uint64_t length) {
    const std::uint64_t size = storage_.totalSize();
    if (offset > size) return "stream error";
    // Clamping the length before adding keeps an unlimited one from overflowing: offset 100 in a
    // storage of 1000 ends at 1000.
    const std::uint64_t end = offset + std::min(length, size - offset);
    const auto blocks = readMetadataBlocks(storage_, offset, end);
    if (offset == end || !storage_.ok()) return "stream read error";
    if (blocks.empty()) return readTocChain(offset, end);

    const std::uint64_t position = blocks.back().end();
    if (position > end) return "stream seek error";
    // Fewer than 256 bytes after the last block count as a container without tables, not as an
    // error.
    return end - position < MetadataBlock::size ? "" : readTocChain(position, end);
}

FileContainerParser::Failure FileContainerParser::readTocChain(std::uint64_t position, std::uint64_t end) {
    if (end - position < TocDescriptor::narrowRecordSize) return {};
    // The first table decides the record size of them all.
    const std::uint64_t recordSize = recordSizeOf(readBytesAt(storage_, position, TocDescriptor::narrowRecordSize));
    // Too little room for even one header also means no tables: 200 bytes that ask for wide
    // records of 640 succeed with none.
    if (end - position < recordSize) return {};

    while (position < end) {
        const std::string header = readBytesAt(storage_, position, std::min(recordSize, end - position));
        if (header.size() < recordSize) return "stream read data error";
        const auto decoded = decodeTocHeader(header, position);
        if (!decoded) return "stream read marker error";

        // Added before the checks below, so a table that fails them stays in `tocs_`, as do those
        // before it.
        TocDescriptor& toc = tocs_.emplace_back(*decoded);
        // This and the next check come before the map is read, so its size, which stems from the
        // file's count, is bounded by the range before memory is set aside for it.
        if (toc.entryPosition(0) > end) return "stream read mapping error";
        if (!toc.endsBy(end))
            return toc.endsBy(storage_.totalSize()) ? "stream read outside range error" : "stream seek data error";
        toc.indexMap = decodeIndexMap(readBytesAt(storage_, toc.indexMapPosition(), toc.indexMapSize()));
        if (!storage_.ok()) return "stream read mapping error";
        // At least two records further on, the header and the closing entry, so the loop ends even
        // for empty tables. `endsBy` has ruled out an overflow here.
        position = toc.dataPosition() + toc.dataLength;
    }
    return {};
}

std::optional<ContainerItem> FileContainerParser::lookupByIndex(std::uint32_t index, std::uint32_t revision) {
    const auto candidates = [index](const TocDescriptor& toc) -> EntryRange {
        if (!toc.hasIndexMap) return {0, toc.count};
        // A damaged map need not be sorted, which the standard searches would insist on.
        for (std::size_t first = 0, last = toc.indexMap.size(); first < last;) {
            // The span shrinks at every step whatever the map holds, so an unsorted map can hide
            // an index but cannot keep the loop running.
            const std::size_t middle = first + (last - first - 1) / 2;
            const auto [entry, itemIndex] = toc.indexMap[middle];
            // Gives one entry, or none if the map points past the table: entry 5 of 3 becomes the
            // range 5 to 3, which is empty. The sum is widened first so that the largest entry
            // cannot wrap to 0.
            if (itemIndex == index) return {entry, std::min<std::uint64_t>(std::uint64_t{entry} + 1, toc.count)};
            if (itemIndex < index) {
                first = middle + 1;
            } else {
                last = middle;
            }
        }
        return {};
    };
    return lookUp(revision, candidates, [index](const TocDescriptor& toc, const TocEntry& entry) {
        // With a map, the entry's own index is not compared.
        return toc.hasIndexMap || entry.index == index;
    });
}

std::optional<ContainerItem> FileContainerParser::lookupByName(std::string_view name, std::uint32_t revision) {
    const auto candidates = [](const TocDescriptor& toc) { return EntryRange(0, toc.count); };
    return lookUp(revision, candidates,
                  [name](const TocDescriptor&, const TocEntry& entry) { return entry.name == name; });
}

std::optional<ContainerItem>
FileContainerParser::lookUp(std::uint32_t revision, const std::function<EntryRange(const TocDescriptor&)>& candidates,
                            const std::function<bool(const TocDescriptor&, const TocEntry&)>& matches) {
    if (parent_ || child_ || !storage_.isOpen()) return std::nullopt;
    // The result is ignored on purpose of the search: whatever tables were gathered before a
    // failure are still looked through.
    if (tocs_.empty()) loadTocs();

    return keepingPosition(storage_, [&]() -> std::optional<ContainerItem> {
        std::optional<ContainerItem> best;
        for (const TocDescriptor& toc : tocs_) {
            for (auto [position, end] = candidates(toc); position < end; ++position) {
                auto entry = readEntry(toc, position);
                if (!entry) return std::nullopt;
                // Without a set revision the highest one wins, and the first of equals: of 1, 3
                // and 3 the second entry is kept. A set revision must match exactly, and its first
                // match ends the search.
                const bool wanted = revision == anyRevision ? !best || entry->revision > best->entry.revision
                                                            : entry->revision == revision;
                if (!wanted || !matches(toc, *entry)) continue;
                best = describeItem(toc, position, *std::move(entry));
                // A match whose data cannot be placed ends the whole lookup with nothing, even if
                // an older revision was found before.
                if (!best || revision != anyRevision) return best;
            }
        }
        return best;
    });
}

std::optional<TocEntry> FileContainerParser::readEntry(const TocDescriptor& toc, std::uint64_t position) {
    const std::string record = readBytesAt(storage_, toc.entryPosition(position), toc.recordSize);
    return record.size() == toc.recordSize ? std::optional(decodeTocEntry(record)) : std::nullopt;
}

/// Nothing when the item's data would lie outside its table's.
std::optional<ContainerItem> FileContainerParser::describeItem(const TocDescriptor& toc, std::uint64_t position,
                                                               TocEntry entry) {
    // For the last entry this reads the closing entry, so there is a next record to ask for where
    // the data ends.
    const auto next = readEntry(toc, position + 1);
    if (!next || !toc.endsBy(storage_.totalSize())) return std::nullopt;
    // An offset of 0 in the next record means the end of the table's data. With 500 bytes and
    // offsets 0, 200 and a closing 0, the items have 200 and 300 bytes.
    const std::uint64_t endOffset = next->offset > 0 ? next->offset : toc.dataLength;
    if (entry.offset > endOffset || endOffset > toc.dataLength) return std::nullopt;

    const std::uint64_t dataStart = toc.dataPosition() + entry.offset;
    const std::uint64_t size = endOffset - entry.offset;
    const auto location = storage_.locate(dataStart);
    if (!location) return std::nullopt;
    return ContainerItem{std::move(entry), location->index, dataStart, size, toc.headerPosition};
}

std::optional<ItemPlacement> FileContainerParser::openItemByIndex(std::uint32_t index, std::uint32_t revision) {
    return adoptItem(lookupByIndex(index, revision));
}

std::optional<ItemPlacement> FileContainerParser::openItemByName(std::string_view name, std::uint32_t revision) {
    return adoptItem(lookupByName(name, revision));
}

std::optional<ItemPlacement> FileContainerParser::adoptItem(std::optional<ContainerItem> item) {
    if (!item) return std::nullopt;
    // Replaced before the placement is known, so the new item stays even when `itemInfo` returns
    // nothing.
    item_ = *std::move(item);
    return storage_.itemInfo(item_);
}

std::string FileContainerParser::buildSubpath() const {
    // Recurses up to the root, so the outermost name comes first.
    return parentSubpath().value_or("") + '<' + item_.entry.name;
}

std::optional<std::string> FileContainerParser::parentSubpath() const {
    return parent_ ? std::optional(parent_->buildSubpath()) : std::nullopt;
}

bool FileContainerParser::resolveSubpath(std::string_view subpath, std::uint32_t revision) {
    // An open child would make `lookUp` return nothing, so the old one goes first.
    child_.reset();
    const Failure failure = subpath.starts_with('<') ? resolveSegments(subpath, revision) : "error/no valid subpath";
    if (failure.empty()) return true;
    child_.reset();
    return storage_.fail(fmt::format("Error: openContentFromSubpath failed ({} - {}).", subpath, failure));
}

FileContainerParser::Failure FileContainerParser::resolveSegments(std::string_view rest, std::uint32_t revision) {
    // Text without a leading `<`, the empty text included, ends the walk with success.
    if (!rest.starts_with('<')) return {};
    constexpr std::string_view indexOpening = "<<";
    const bool byIndex = rest.starts_with(indexOpening);
    // A name runs to the next `<` and an index to its `>`. In `<<12><a` the end is 4, the number
    // is read from position 2 and `<a` is left over; in `<a<b` the end is 2, the name is `a` and
    // `<b` is left over.
    const std::size_t end = rest.find(byIndex ? '>' : '<', 1);

    std::optional<ContainerItem> item;
    if (byIndex) {
        if (end == rest.npos) return "malformed/no id sep";
        const auto index = parseUInt(rest.substr(0, end), indexOpening.size());
        if (!index.ok()) return "malformed/no id";
        item = lookupByIndex(index.value, revision);
    } else {
        // Without a further `<`, the count is still far larger than the text, so the name takes
        // all the rest.
        item = lookupByName(rest.substr(1, end - 1), revision);
    }
    if (!item || !storage_.itemInfo(*item)) return byIndex ? "error/id not found" : "error/name not found";

    // The child keeps a pointer to this parser, which must therefore stay in place while the child
    // lives.
    child_ = std::make_unique<FileContainerParser>(storage_, *std::move(item), this);
    return end == rest.npos ? "" : child_->resolveSegments(rest.substr(byIndex ? end + 1 : end), revision);
}

} // namespace QV::GP
