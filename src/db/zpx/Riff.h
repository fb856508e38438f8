#pragma once

#include <cstdint>
#include <functional>
#include <ios>
#include <map>
#include <span>
#include <string>
#include <string_view>

/// RIFF files whose chunks each begin with a version word. Ids have four characters; streams must be able to seek.
namespace QV::FXF::DB {

enum class RiffResult {
    Ok = 0,
    StreamError = 1,
    NotRiff = 2,
    WrongFormType = 3,
    Damaged = 4, ///< cut short, or with sizes that do not add up
};

/// Gets the stream at the chunk's body, which is known to be there in full.
using RiffChunkReader = std::function<void(std::istream& in, std::uint32_t bodyLength, std::uint32_t version)>;
using RiffChunkReaders = std::map<std::string, RiffChunkReader, std::less<>>;

struct RiffChunkWriter {
    std::string_view id;
    std::uint32_t version = 0;
    std::function<void(std::ostream& out)> writeBody;
};

/// Never throws: a reader's exception costs its own chunk and a line on standard error. Unknown chunks are skipped.
RiffResult readRiffForm(std::istream& in, std::string_view formType, const RiffChunkReaders& readers);

/// Failures show in the stream's state.
void writeRiffForm(std::ostream& out, std::string_view formType, std::span<const RiffChunkWriter> chunks);

/// Begins a chunk whose size is still open, and answers where it starts. The word is its form type or its version.
std::streamoff writeRiffHeader(std::ostream& out, std::string_view id, std::uint32_t word);
/// Ends the chunk that began there, padded to an even length.
void patchRiffSize(std::ostream& out, std::streamoff start);

} // namespace QV::FXF::DB
