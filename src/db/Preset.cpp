/*
 * Reads and writes the record of one preset, and gives the preset lists their searches and their
 * order. `read` and `write` go through the same fields in the same sequence, so a change to one
 * needs the same change in the other. The path is the field with two stored forms, told apart by
 * its first 32-bit word. The order rests on a key that takes the folder names from the database's
 * configuration, so it depends on what is configured at that moment.
 */
#include "fxf/db/Preset.h"

#include "fxf/db/PresetDatabase.h"
#include "gp/storage/FileReference.h"
#include "gp/storage/Stream.h"
#include "gp/text/Utf.h"
#include "sound/metadata/SoundMetadata.h"
#include "sound/support/StreamAccess.h"

#include <algorithm>
#include <utility>

namespace QV::FXF::DB {
namespace {

/// Old records hold a file reference, whose version stands where newer ones have the length of the path.
bool isFileReferenceVersion(std::size_t word) {
    return word >= 1 && word <= 3;
}

std::filesystem::path readPath(GP::Stream& stream) {
    const std::uint32_t word = stream.readUInt32();
    // Steps back over the word that was only peeked at, since either reader expects to start with
    // it.
    stream.storage().seek(-static_cast<std::int32_t>(sizeof word), GP::SeekOrigin::Current);
    return isFileReferenceVersion(word) ? GP::readFileReference(stream).path : GP::utf8ToPath(stream.readUtf16String());
}

void writePath(GP::Stream& stream, const std::filesystem::path& path) {
    // A path that short names no preset, and would make the record unreadable.
    const std::string text = GP::pathToUtf8(path);
    // "a/b" has 3 units, and its length would be read back as file reference version 3. An empty
    // path gives 0, which is outside 1 to 3 and so reads as a string.
    stream.writeUtf16String(isFileReferenceVersion(GP::utf8ToWide(text).size()) ? "" : text);
}

using SortKey = std::pair<bool, std::u16string>;

SortKey sortKeyOf(const Preset& row) {
    // The flag is compared first and false sorts before true, which puts presets in sub-folders
    // ahead. The path decides only between rows with equal flags.
    return {row.isInProductFolder(), GP::utf8ToWide(GP::pathToUtf8(row.path))};
}

} // namespace

bool Preset::isInProductFolder() const {
    const PresetDatabaseConfig& config = PresetDatabase::config();
    // Only the direct parent counts: for "Name/Sub/x" the folder compared is "Sub".
    return GP::pathToUtf8(path.parent_path().stem()) == (isFactory ? config.productFolderName : config.productName);
}

Preset Preset::read(GP::Stream& stream) {
    Preset entry;
    entry.isFactory = SOUND::readBool(stream);
    entry.name = stream.readUtf16String();
    entry.path = readPath(stream);
    entry.uuid = SOUND::Uuid::read(stream);
    // The metadata is read into a temporary just to move past it to the fields behind. Reading
    // goes on after a failure, so the caller has to check the stream before using the entry.
    if (!stream.ok() || !isSuccess(SOUND::SoundMetadata().read(stream))) stream.storage().markFailed();
    entry.isEmpty = SOUND::readBool(stream);
    entry.index = stream.readUInt32();
    return entry;
}

void Preset::write(GP::Stream& stream) const {
    SOUND::writeBool(stream, isFactory);
    stream.writeUtf16String(name);
    writePath(stream, path);
    uuid.write(stream);
    SOUND::SoundMetadata().write(stream);
    SOUND::writeBool(stream, isEmpty);
    stream.writeUInt32(index);
}

std::span<const Preset>::iterator findSamePreset(std::span<const Preset> rows, const Preset& preset) {
    return std::ranges::find_if(rows, [&](const Preset& row) { return row.isSamePreset(preset); });
}

bool isPresetNameFree(std::span<const Preset> rows, std::string_view name) {
    return std::ranges::find(rows, name, &Preset::name) == rows.end();
}

bool presetEntryLess(const Preset& a, const Preset& b) {
    return sortKeyOf(a) < sortKeyOf(b);
}

void sortPresets(std::vector<Preset>& rows) {
    // Making a key costs far more than comparing two, so each is made once.
    using KeyedRow = std::pair<SortKey, Preset>;
    std::vector<KeyedRow> keyed;
    keyed.reserve(rows.size());
    for (Preset& row : rows) {
        SortKey key = sortKeyOf(row);
        keyed.emplace_back(std::move(key), std::move(row));
    }
    // Presets of one file share a path and so a key; a stable sort keeps them in the sequence in
    // which they were read.
    std::ranges::stable_sort(keyed, {}, &KeyedRow::first);
    std::ranges::transform(keyed, rows.begin(), [](KeyedRow& entry) { return std::move(entry.second); });
}

} // namespace QV::FXF::DB
