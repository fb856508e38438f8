/*
 * Feeds arbitrary bytes to the container reader, the staged loader, the unpacker and the reference
 * reader through libFuzzer's two entry points. Each path starts from its own objects, so nothing
 * but the started library carries over between inputs. Refused input is an ordinary outcome and
 * many results are dropped; a run ends only on a broken claim or a crash.
 */
#include "sound/ItemIterator.h"
#include "sound/Library.h"
#include "sound/PropertyList.h"
#include "sound/Repository.h"
#include "sound/RepositoryFactory.h"
#include "sound/records/ItemReference.h"
#include "sound/support/FastLz.h"
#include "sound/support/MemoryStreams.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace QV::SOUND {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Aborting makes the fuzzer keep the input as a crash, and unlike assert this also works in builds
// with NDEBUG.
void require(bool holds, const char* claim) {
    if (holds) return;
    std::fprintf(stderr, "Broken claim: %s\n", claim);
    std::abort();
}

// A write that fails claims nothing and ends the check. The second output is compared with the
// first and not with the input, since reading may drop parts of it, such as a second child under a
// used key.
void requireReadableOnceWritten(Repository& repository) {
    ScratchWriter output;
    if (!isSuccess(repository.write(output))) return;
    SpanReader input(output.written());
    Repository readBack;
    require(readBack.read(input) == Result::Success, "what was written can be read");
    ScratchWriter again;
    require(isSuccess(readBack.write(again)) && std::ranges::equal(again.written(), output.written()),
            "what was read from a written container is written back as it was");
}

void useEveryItem(Repository& repository) {
    for (ItemIterator<HItem> items(repository.root()); items.current().isValid(); items.next()) {
        Item& item = *Repository::itemOf(items.current());
        PropertyList properties;
        item.getProperties(properties);
        item.setProperties(properties);
        repository.soundMetadata(items.current());
        repository.controllerAssignments(items.current());
        repository.readPresetChunk(
            items.current(), [](GP::Stream& stream, std::uint64_t size) { return !stream.readBytes(size).empty(); });
    }
    Repository::itemOf(repository.root())->clone();
}

// Without a preset in the tree the handle is invalid, so these calls must also cope with that.
void changeFirstPreset(Repository& repository) {
    const HPreset preset = ItemIterator<HPreset>(repository.root()).current();
    repository.setContentCompressed(preset, false);
    repository.setContentCompressed(preset, true);
    repository.setSoundName(preset, "Renamed");
    repository.setPresetChunkWriter(
        preset, [](GP::Stream& stream) { return stream.writeUInt32(1) > 0; }, false);
}

void readWhole(Bytes input) {
    Repository repository;
    SpanReader stream(input);
    const bool succeeded = isSuccess(repository.read(stream));
    // This holds one way only: a failed read may leave the stream in either state.
    require(!succeeded || stream.ok(), "a short read is no success");
    if (succeeded) requireReadableOnceWritten(repository);
    useEveryItem(repository);
    changeFirstPreset(repository);
    // The same claim is made again for the changed tree; after a failed read the partial tree is
    // used but never written.
    if (succeeded) requireReadableOnceWritten(repository);
}

void readInStages(Bytes input) {
    Repository repository;
    SpanReader stream(input);
    ReadContext context;
    context.filterMode = FilterMode::OnlyListed;
    context.filterTypes = {TypeId::SubtreeItem};
    // The parity of the size picks the limit without using up input: 10 bytes are read to any
    // depth, 11 bytes with a limit of 3.
    context.depthLimit = input.size() % 2 == 0 ? unlimitedDepth : 3;
    repository.read(stream, context);
    // The records are keyed by item address, so reading the id through the key would expose a
    // record left behind for a destroyed item.
    for (const auto& [item, record] : context.deferredItems)
        require(item->id() == record.header.id, "every record belongs to a live item");
    useEveryItem(repository);
    // The records hold positions in the stream, so loading needs the same bytes that were read
    // above.
    repository.loadItem(repository.root(), stream, context.deferredItems, unlimitedDepth);
}

void packAndUnpack(Bytes input) {
    std::vector<std::uint8_t> raw(input.size());
    // Here the input is taken for packed data, and the result does not matter. The round trip
    // below fills the same buffer again before comparing it.
    FASTLZ::decompress(input, raw);
    require(FASTLZ::decompress(FASTLZ::compress(input), raw) == raw.size() && std::ranges::equal(raw, input),
            "packing loses nothing");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initSound(29, GP::Version::parse("1.6.3"), &RepositoryFactory::instance());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes input(data, size);
    readWhole(input);
    readInStages(input);
    packAndUnpack(input);
    SpanReader reference(input);
    ItemReference().read(reference);
    return 0;
}

} // namespace QV::SOUND
