/*
 * Moves an item tree between memory and streams, files or container items. The overloads without a
 * context make a fresh one, and those with a path open the file and pass it on to the stream code.
 * Loading a placeholder later needs the records that the read left in its context and the same
 * bytes again. It first loads the items that govern the placeholder, then the placeholder itself.
 */
#include "sound/Repository.h"

#include "gp/container/FileContainerItemStorage.h"
#include "gp/storage/WholeFile.h"
#include "sound/io/ItemReader.h"
#include "sound/io/ItemWriter.h"
#include "sound/items/ItemFactory.h"
#include "sound/items/RepositoryRoot.h"
#include "sound/support/MemoryStreams.h"

namespace QV::SOUND {
namespace {

/// A source up to this size is parsed from memory, so that the many small reads and seeks never reach the file.
constexpr std::uint64_t maxBufferedSize = 256 * 1024 * 1024;

// The search begins with the item itself, which may be its own governing item. Null when nothing
// up to the top is an `Authorization`.
Item* governingItemOf(Item* item) {
    while (item && !item->isA(TypeId::Authorization))
        item = item->parent();
    return item;
}

/// Whatever the caller's filter and observers are. A failure leaves a placeholder, and does not stop the caller.
void loadAlone(Item& item, GP::Stream& stream, const DeferredItems& records) {
    ReadContext context;
    // Takes over the item's own record alone. The load below goes zero levels deep, so the records
    // of its children are not needed.
    if (const auto record = records.find(&item); record != records.end()) context.deferredItems.insert(*record);
    loadDeferredItem(item, stream, context, 0);
}

ReadContext contextWith(const DeferredItems& records) {
    ReadContext context;
    context.deferredItems = records;
    return context;
}

} // namespace

Repository::Repository() : root_(createRequiredItem<RepositoryRoot>()) {
    ++root_->useCount_;
}

// Defined here because `unique_ptr` needs the complete `RepositoryRoot` to delete it, and the
// header only declares that class.
Repository::~Repository() = default;

HItem Repository::root() const {
    return HItem(root_.get());
}

Result Repository::write(GP::Stream& stream, WriteContext& context) {
    return writeItem(*root_, stream, context);
}

Result Repository::write(GP::Stream& stream) {
    WriteContext context;
    return write(stream, context);
}

Result Repository::writeFile(const std::filesystem::path& path, WriteContext& context) {
    // Stands when the lambda below is never run.
    Result result = Result::CannotOpen;
    const bool replaced = GP::replaceFile(path, [&](GP::FileStorage& file) {
        GP::Stream stream(file);
        result = write(stream, context);
        return isSuccess(result);
    });
    // A failed write keeps its own code. After a good one the replacement decides, so that
    // `ChildrenSkipped` too comes back as `Success` or `Failed`.
    return isSuccess(result) ? successIf(replaced) : result;
}

Result Repository::writeFile(const std::filesystem::path& path) {
    WriteContext context;
    return writeFile(path, context);
}

Result Repository::writeContainerItem(const std::filesystem::path&, const std::string&, WriteContext&) {
    return Result::Failed;
}

Result Repository::writeContainerItem(const std::filesystem::path&, const std::string&) {
    return Result::Failed;
}

Result Repository::read(GP::Stream& stream, ReadContext& context) {
    // Records are looked up by item address, and those of an earlier read could name items that
    // this one replaces.
    context.deferredItems.clear();
    // Each read starts with the full allowance, however much an earlier one with the same context
    // used up.
    context.nestedExpansionLeft = ReadContext::maxNestedExpansion;
    return readItem(*root_, stream, context);
}

Result Repository::read(GP::Stream& stream) {
    ReadContext context;
    return read(stream, context);
}

Result Repository::readFile(const std::filesystem::path& path, ReadContext& context) {
    GP::FileStream file;
    return file.open(path, GP::OpenMode::Read) ? readSource(file, context) : Result::CannotOpen;
}

Result Repository::readFile(const std::filesystem::path& path) {
    ReadContext context;
    return readFile(path, context);
}

Result Repository::readContainerItem(const std::filesystem::path& path, const std::string& subPath,
                                     ReadContext& context) {
    if (subPath.empty()) return readFile(path, context);
    GP::FileContainerItemStorage item;
    if (!item.open(path, subPath)) return Result::CannotOpen;
    GP::Stream stream(item);
    return readSource(stream, context);
}

Result Repository::readSource(GP::Stream& source, ReadContext& context) {
    const std::uint64_t size = bytesLeft(source);
    // A larger source is parsed where it is. One of exactly 268435456 bytes is still buffered.
    if (size > maxBufferedSize) return read(source, context);
    const auto bytes = readBlock(source, size);
    // Returns before the tree is touched, which keeps the promise that `CannotOpen` leaves it as
    // it was.
    if (!bytes) return Result::CannotOpen;
    SpanReader buffered(*bytes);
    return read(buffered, context);
}

bool Repository::loadItem(HItem item, GP::Stream& stream, ReadContext& context, std::uint32_t levels) {
    Item* const governing = governingItemOf(itemOf(item));
    if (!governing) return false;
    loadAlone(*governing, stream, context.deferredItems);
    if (governing->isA(TypeId::Preset)) loadAlone(*root_, stream, context.deferredItems);
    // This last load alone uses the caller's context and depth, and alone decides the answer. The
    // item cannot be null here, since a governing item was found for it.
    return isSuccess(loadDeferredItem(*itemOf(item), stream, context, levels));
}

bool Repository::loadItem(HItem item, GP::Stream& stream, const DeferredItems& records, std::uint32_t levels) {
    ReadContext context = contextWith(records);
    return loadItem(item, stream, context, levels);
}

bool Repository::loadItem(HItem item, const std::filesystem::path& path, ReadContext& context, std::uint32_t levels) {
    GP::FileStream file;
    return file.open(path, GP::OpenMode::Read) && loadItem(item, file, context, levels);
}

bool Repository::loadItem(HItem item, const std::filesystem::path& path, const DeferredItems& records,
                          std::uint32_t levels) {
    ReadContext context = contextWith(records);
    return loadItem(item, path, context, levels);
}

} // namespace QV::SOUND
