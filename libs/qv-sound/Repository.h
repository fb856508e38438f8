#pragma once

#include "sound/Handles.h"
#include "sound/Result.h"
#include "sound/io/ReadContext.h"
#include "sound/io/WriteContext.h"
#include "sound/metadata/SoundMetadata.h"
#include "sound/records/BinaryChunk.h"
#include "sound/records/ControllerAssignmentData.h"

#include <filesystem>
#include <memory>
#include <string>

namespace QV::SOUND {

class RepositoryRoot;

/// Owns one item tree, and moves it to and from streams and files. Used by one thread at a time.
/// Install an item factory first (`initSound`, `setItemFactory`): without one no child can be made or read.
class Repository : public ItemAccessor {
public:
    Repository();
    ~Repository() override;

    HItem root() const;

    /// Writes at the stream's position, which must be able to seek backwards.
    Result write(GP::Stream& stream, WriteContext& context);
    Result write(GP::Stream& stream);
    /// Writes a tree of the root and that preset alone, which keeps its place in this one. Fails for anything else.
    Result writeAlone(HItem preset, GP::Stream& stream);

    /// An existing file is replaced only by a complete new one.
    Result writeFile(const std::filesystem::path& path, WriteContext& context);
    Result writeFile(const std::filesystem::path& path);

    /// Writing into a multi-part file container is not supported: both answer `Result::Failed`.
    Result writeContainerItem(const std::filesystem::path& path, const std::string& subPath, WriteContext& context);
    Result writeContainerItem(const std::filesystem::path& path, const std::string& subPath);

    /// Replaces the tree by the one at the stream's position, and leaves the stream behind it. After a failure the
    /// tree is neither the old nor the new one, except when the result is `CannotOpen`.
    Result read(GP::Stream& stream, ReadContext& context);
    Result read(GP::Stream& stream);
    Result readFile(const std::filesystem::path& path, ReadContext& context);
    Result readFile(const std::filesystem::path& path);

    /// Reads one item of a multi-part file container, or the file as a whole when the sub-path is empty.
    Result readContainerItem(const std::filesystem::path& path, const std::string& subPath, ReadContext& context);

    /// Loads a placeholder, and those up to `levels` below it, from the bytes that its record was made from. The
    /// preset, module or root that the item belongs to is loaded first. A given context's filter applies.
    bool loadItem(HItem item, GP::Stream& stream, ReadContext& context, std::uint32_t levels);
    bool loadItem(HItem item, GP::Stream& stream, const DeferredItems& records, std::uint32_t levels);
    bool loadItem(HItem item, const std::filesystem::path& path, ReadContext& context, std::uint32_t levels);
    bool loadItem(HItem item, const std::filesystem::path& path, const DeferredItems& records, std::uint32_t levels);

    /// Empty when the parent is not loaded or refuses presets.
    HPreset addPreset(HItem parent);

    /// Moves an item of another tree into the place of one of this tree's, under its parent and key, and drops the
    /// one that was there. False, with both trees as they were, unless each item is a child in its own tree.
    bool replaceItem(HItem replaced, Repository& other, HItem item);

    /// Drops an item of this tree, with everything below it. False, with the tree as it was, for the root or an item
    /// of another tree.
    bool removeItem(HItem item);
    /// Whether the root has no children.
    bool isEmpty() const;

    /// Null for an empty handle.
    const Uuid* itemUuid(HItem item) const;

    // The operations on a preset answer false, null or 0, and change nothing, when the handle holds no preset, or
    // when the part concerned is missing, of the wrong class, or a placeholder.

    bool isFactoryPreset(HItem preset) const;
    std::uint32_t presetAuthoringApp(HItem preset) const;
    /// Also makes it the user's preset, not a factory one.
    bool setPresetAuthoringApp(HItem preset, std::uint32_t appId, GP::Version version);

    SoundMetadata* soundMetadata(HItem preset) const;
    void setSoundMetadata(HItem preset, const SoundMetadata& metadata);
    bool setSoundName(HItem preset, std::string name);

    ControllerAssignmentData* controllerAssignments(HItem preset) const;

    /// Enciphered content cannot be changed over.
    bool setContentCompressed(HItem preset, bool compressed);

    /// Fills the preset's chunk: at once, where a failing writer leaves the old bytes in place, or deferred to the
    /// next write of the tree, where the chunk is empty meanwhile and afterwards. Enciphered content is refused.
    bool setPresetChunkWriter(HItem preset, BinaryChunk::Writer writer, bool deferred);

    /// Hands the reader a stream over exactly the chunk's bytes. False when there are none.
    bool readPresetChunk(HItem preset, const BinaryChunk::Reader& reader) const;

private:
    bool holds(const Item* item) const;
    Result readSource(GP::Stream& source, ReadContext& context);

    std::unique_ptr<RepositoryRoot> root_;
};

} // namespace QV::SOUND
