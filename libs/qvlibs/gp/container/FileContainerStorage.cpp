#include "gp/container/FileContainerStorage.h"

#include <fmt/core.h>

#include <algorithm>

namespace QV::GP {
namespace {

namespace fs = std::filesystem;

/// Calls `transfer(offset, count)` piece by piece until one comes short, and answers the total.
template <typename Transfer>
std::uint64_t inLargePieces(std::uint64_t count, Transfer transfer) {
    constexpr std::uint64_t largestPiece = 0xFFFFFFFF;
    std::uint64_t total = 0;
    while (total < count) {
        const std::uint64_t piece = std::min(count - total, largestPiece);
        const std::uint64_t moved = transfer(total, piece);
        total += moved;
        if (moved < piece) break;
    }
    return total;
}

} // namespace

bool FileContainerStorage::open(const fs::path& path, std::string_view subpath, OpenMode mode,
                                std::int64_t maxPartSize) {
    closeAll();
    diagnostics_.clear();
    if (isWritable(mode)) setMaxPartSize(maxPartSize);

    std::error_code error;
    if (path.empty() || (!isWritable(mode) && !fs::exists(path, error))) {
        return fail(fmt::format("Error: open failed (new file: {0}, subpath: {1}).", path.string(), subpath));
    }
    path_ = path;
    setOpened(isWritable(mode) ? OpenMode::ReadWrite : OpenMode::Read);
    // Someone else may be writing the file: it is emptied only under the part lock, which keeps them out.
    if (mode == OpenMode::Write && !openEmptied()) {
        fail(fmt::format("Error: open failed - open part (new file: {0}).", path.string()));
        closeAll();
        return false;
    }
    if (!openContent(subpath, isContainerFile(path))) {
        closeAll();
        return false;
    }
    sizeAtOpen_ = totalSize();
    return true;
}

bool FileContainerStorage::openContent(std::string_view subpath, bool isContainer) {
    const std::string file = fmt::format("{} file: {}", isContainer ? "existing" : "new", path_.string());
    const auto failAt = [&](std::string_view step, std::string_view detail = "") {
        return fail(fmt::format("Error: open failed - {} ({}{}).", step, file, detail));
    };

    if (!openFirstPart()) return failAt("open part");
    if (!readMetadata() || (isContainer && !validateTocExtents())) return failAt("integrity check");

    const bool writesBlock = isWritable(mode()) && partsBlock_;
    if (writesBlock && !writePartsBlock()) return failAt("open part");
    seek64(writesBlock ? static_cast<std::int64_t>(partsBlock_->end()) : 0, SeekOrigin::Begin);
    if (!ok()) return failAt("open part");
    return subpath.empty() || openContentFromSubpath(subpath) ||
           failAt("open subpath", fmt::format(", subpath: {}", subpath));
}

bool FileContainerStorage::openFirstPart() {
    if (part(0)) return true;
    setPart(0, nullptr);
    return openPart(0);
}

bool FileContainerStorage::openEmptied() {
    return openFirstPart() && part(0)->truncate();
}

/// False when a part that the metadata announces is missing.
bool FileContainerStorage::readMetadata() {
    const std::uint64_t size = partSize(0);
    const auto blocks = readMetadataBlocks(*part(0), 0, size);
    for (const MetadataBlock& block : blocks) {
        if (block.type == MetadataBlock::Type::Content) contentName_ = block.name;
        if (block.type == MetadataBlock::Type::Parts && !partsBlock_) partsBlock_ = block;
    }
    const std::uint64_t metadataEnd = blocks.empty() ? 0 : blocks.back().end();
    if (!partsBlock_ && isWritable(mode()) && metadataEnd == size) partsBlock_ = MetadataBlock{size};
    if (!partsBlock_) return true;

    for (std::size_t index = 1; index < partsBlock_->partCount; ++index) {
        std::error_code error;
        if (!fs::is_regular_file(partPath(index), error)) {
            return fail(fmt::format("Error: open failed - exists call on file: {0} erroneous: {1}",
                                    partPath(index).string(), error.message()));
        }
        // A container named like one of its parts would read its own bytes twice and write over them.
        if (fs::equivalent(partPath(index), path_, error)) {
            return fail(
                fmt::format("Error: open failed - part {0} is the container itself: {1}", index, path_.string()));
        }
        setPart(index, nullptr);
    }
    // Rewriting the block would cut it off from a payload, which a sound one never has.
    return partsBlock_->payloadLength == 0 || !isWritable(mode());
}

bool FileContainerStorage::closeAll() {
    resetParser();
    path_.clear();
    partsBlock_.reset();
    contentName_.clear();
    currentSubpath_.clear();
    sizeAtOpen_ = 0;
    return MultiPartStorage::closeAll();
}

bool FileContainerStorage::isContainerFile(const fs::path& path) {
    FileStorage file;
    if (!file.open(path, OpenMode::Read)) return false;
    if (!readMetadataBlocks(file, 0, std::min(file.size(), MetadataBlock::size)).empty()) return true;
    const std::string start = readBytesAt(file, 0, TocDescriptor::wideRecordSize);
    return start.size() >= recordSizeOf(start) && decodeTocHeader(start, 0);
}

std::uint64_t FileContainerStorage::write(const void* source, std::uint64_t count) {
    if (partsBlock_ && ok()) {
        const auto position = static_cast<std::uint64_t>(tell64());
        if (position < partsBlock_->end() && position + count > partsBlock_->position) markFailed();
    }
    return MultiPartStorage::write(source, count);
}

std::uint64_t FileContainerStorage::readLarge(void* destination, std::uint64_t count) {
    return inLargePieces(count, [&](std::uint64_t offset, std::uint64_t piece) {
        return read(static_cast<std::uint8_t*>(destination) + offset, piece);
    });
}

std::uint64_t FileContainerStorage::writeLarge(const void* source, std::uint64_t count) {
    const std::uint64_t total = inLargePieces(count, [&](std::uint64_t offset, std::uint64_t piece) {
        return write(static_cast<const std::uint8_t*>(source) + offset, piece);
    });
    return total == count ? total : 0;
}

std::string FileContainerStorage::partFileName(std::size_t index) const {
    if (!isOpen()) return {};
    return index == 0 ? path_.filename().string() : fmt::format("{}.part{}", path_.stem().string(), index);
}

fs::path FileContainerStorage::partPath(std::size_t index) const {
    return path_.parent_path() / partFileName(index);
}

std::uint64_t FileContainerStorage::partSize(std::size_t index) {
    if (part(index) || index >= partCount()) return MultiPartStorage::partSize(index);
    return fs::file_size(partPath(index));
}

std::uint64_t FileContainerStorage::partCapacity(std::size_t index) {
    return isWritable(mode()) && !partsBlock_ ? unlimited : MultiPartStorage::partCapacity(index);
}

bool FileContainerStorage::openPart(std::size_t index) {
    const fs::path path = partPath(index);
    const bool isNew = index >= partCount();
    if (isNew && path == partPath(0)) return false; // The container itself is named like one of its parts.

    std::error_code error;
    if (!status_known(fs::status(path, error))) {
        return fail(fmt::format("Error: existence test failed for path: {} with err_code {}={}", path.string(),
                                error.value(), error.message()));
    }
    // A file under a new part's name is left over from an earlier, longer container.
    auto file = std::make_unique<FileStorage>();
    if (isNew && !file->open(path, OpenMode::Write, partLock_)) return false;
    if (!file->open(path, mode(), partLock_) || (!isWritable(mode()) && file->size() == 0)) return false;
    setPart(index, std::move(file));
    return !isNew || writePartsBlock();
}

bool FileContainerStorage::writePartsBlock(std::optional<std::uint32_t> word) {
    if (!isWritable(mode())) return true;
    if (!partsBlock_ || (!part(0) && !openPart(0))) return false;
    partsBlock_->partsWord = word.value_or(partsBlock_->partsWord);
    partsBlock_->partCount = static_cast<std::uint32_t>(partCount());
    const std::string record = encodePartsBlock(partsBlock_->partsWord, partsBlock_->partCount);

    FileStorage& first = *part(0);
    const std::int64_t position = first.tell64();
    first.seek64(static_cast<std::int64_t>(partsBlock_->position), SeekOrigin::Begin);
    first.write(record.data(), record.size());
    first.seek64(position, SeekOrigin::Begin);
    return flush();
}

bool FileContainerStorage::validateTocExtents() {
    if (!isOpen()) return false;
    if (tocs().empty()) loadTocs();
    return std::ranges::all_of(tocs(), [size = totalSize()](const TocDescriptor& toc) { return toc.endsBy(size); });
}

bool FileContainerStorage::openContentFromSubpath(std::string_view subpath, std::uint32_t revision) {
    const bool resolved = resolveSubpath(subpath, revision);
    currentSubpath_ = resolved ? child()->buildSubpath() : "";
    return resolved;
}

std::optional<ItemPlacement> FileContainerStorage::itemInfo(const ContainerItem& item) {
    const auto location = locate(item.dataStart);
    if (!location || item.size == 0) return std::nullopt;
    return ItemPlacement{location->index, item.dataStart - location->start, item.dataStart, item.size};
}

bool FileContainerStorage::fail(std::string_view diagnostic) {
    diagnostics_.append(diagnostic).append("\n");
    return false;
}

} // namespace QV::GP
