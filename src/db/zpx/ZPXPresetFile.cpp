/*
 * Turns a preset-standard file into a ZPXPresetFile and back, as a RIFF form of four chunks that
 * share one version number. Reading goes from the path through a stream to readRiffForm, which
 * hands each known chunk to a reader that fills one member. Writing lists the same four chunks and
 * builds the bytes in memory before the target file is touched. A file that names no plug-in is
 * neither written nor loaded.
 */
#include "fxf/db/zpx/ZPXPresetFile.h"

#include "fxf/db/value/Packing.h"
#include "fxf/db/value/StateKeys.h"
#include "gp/storage/WholeFile.h"

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace QV::FXF::DB {
namespace {

constexpr std::string_view formType = "QVZP";
constexpr const char* metadataId = "QVSI";
constexpr const char* controllerAssignmentsId = "QVCA";
constexpr const char* pluginIdId = "PLID";
constexpr const char* componentStateId = "PCHK";
constexpr std::uint32_t chunkVersion = 1;

using Body = std::vector<std::uint8_t>;

/// Chunks of another version are skipped.
RiffChunkReader bodyReader(std::function<void(Body)> use) {
    return [use = std::move(use)](std::istream& in, std::uint32_t length, std::uint32_t version) {
        if (version != chunkVersion) return;
        // The length can size the buffer at once, since a reader is called just for a body that is
        // there in full. Should the read fail all the same, the member keeps what it held.
        Body body(length);
        if (in.read(reinterpret_cast<char*>(body.data()), length)) use(std::move(body));
    };
}

void writeBody(const Body& body, std::ostream& out) {
    out.write(reinterpret_cast<const char*>(body.data()), std::ssize(body));
}

} // namespace

RiffResult readZPXPresetFile(std::istream& in, ZPXPresetFile& file) {
    // The readers hold the file by reference and must not outlive this call. A member whose chunk
    // is absent keeps its value.
    const RiffChunkReaders readers{
        {metadataId, bodyReader([&](const Body& body) { file.metadata.unpackFrom(body); })},
        {controllerAssignmentsId, bodyReader([&](const Body& body) { file.controllerAssignments.unpackFrom(body); })},
        {pluginIdId, bodyReader([&](const Body& body) { readPluginIdChunk(body, file.pluginId); })},
        {componentStateId, bodyReader([&](Body body) { file.componentState = std::move(body); })},
    };
    return readRiffForm(in, formType, readers);
}

bool writeZPXPresetFile(const ZPXPresetFile& file, std::ostream& out) {
    if (!out.good() || file.hasNoPluginId()) return false;
    const RiffChunkWriter chunks[]{
        {metadataId, chunkVersion, std::bind_front(packPresetValueMap, std::cref(file.metadata))},
        {controllerAssignmentsId, chunkVersion,
         std::bind_front(packPresetValueMap, std::cref(file.controllerAssignments))},
        {pluginIdId, chunkVersion, std::bind_front(writePluginIdChunk, std::cref(file.pluginId))},
        {componentStateId, chunkVersion, std::bind_front(writeBody, std::cref(file.componentState))},
    };
    writeRiffForm(out, formType, chunks);
    return out.good();
}

std::optional<ZPXPresetFile> loadZPXPresetFile(const std::filesystem::path& path) {
    // Opening a FIFO would wait for a writer.
    if (std::error_code ignored; !std::filesystem::is_regular_file(path, ignored)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    ZPXPresetFile file;
    // Ok speaks of the RIFF structure, not of the contents: a chunk of another version is skipped
    // without an error, so the id needs its own test.
    if (readZPXPresetFile(in, file) != RiffResult::Ok || file.hasNoPluginId()) return std::nullopt;
    return file;
}

bool saveZPXPresetFile(const ZPXPresetFile& file, const std::filesystem::path& path) {
    std::ostringstream bytes;
    // The && keeps replaceFile from running on bytes that could not be written in full.
    return writeZPXPresetFile(file, bytes) && GP::replaceFile(path, bytes.view());
}

bool readZPXPresetEntry(const std::filesystem::path& path, std::vector<Preset>& rows, bool isFactory) {
    const auto file = loadZPXPresetFile(path);
    std::string name;
    if (!file || !file->metadata.findText(StateKey::name, name)) return false;
    // The index is the row count before the row is added: with three rows there, the new one gets
    // 3.
    rows.push_back({.isFactory = isFactory,
                    .isEmpty = false,
                    .index = static_cast<std::uint32_t>(rows.size()),
                    .name = std::move(name),
                    .path = path,
                    .uuid = {}});
    return true;
}

} // namespace QV::FXF::DB
