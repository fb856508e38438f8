/*
 * Reads and writes RIFF forms whose chunks begin with a version word. Reading walks the chunks in
 * stream order, checks each one's bounds and hands known ones to their reader. Writing puts a zero
 * size into each header and patches it once the body's end is known, so the output must be
 * seekable. The form's own size is patched last, as it covers all chunks.
 */
#include "fxf/db/zpx/Riff.h"

#include "platform/os/Thread.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace QV::FXF::DB {
namespace {

constexpr std::string_view riffId = "RIFF";
constexpr std::uint32_t wordSize = 4;
/// The id and the size, which the size does not count.
constexpr std::streamoff headerSize = 2 * wordSize;

// The first character becomes the lowest byte, so "RIFF" gives 0x46464952 and `writeWord` restores
// the same text. The cast to unsigned keeps bytes above 0x7f from filling the higher bits with
// their sign.
std::uint32_t wordOf(std::string_view littleEndian) {
    std::uint32_t word = 0;
    for (int shift = 0; const char byte : littleEndian.substr(0, wordSize)) {
        word |= std::uint32_t{static_cast<unsigned char>(byte)} << shift;
        shift += 8;
    }
    return word;
}

// A short read leaves zero bytes in the id and the stream failed, so callers have to check the
// stream.
std::string readId(std::istream& in) {
    std::string id(wordSize, '\0');
    in.read(id.data(), wordSize);
    return id;
}

std::uint32_t readWord(std::istream& in) {
    return wordOf(readId(in));
}

void writeWord(std::ostream& out, std::uint32_t word) {
    for (std::uint32_t byte = 0; byte < wordSize; ++byte)
        out.put(static_cast<char>(word >> (8 * byte)));
}

std::streamoff lengthOf(std::istream& in) {
    const std::streampos position = in.tellg();
    const std::streamoff length = in.seekg(0, std::ios::end).tellg();
    in.seekg(position);
    return length;
}

/// Makes a stream report its failures through its state alone for a while.
class ExceptionsOff {
public:
    explicit ExceptionsOff(std::ios& stream) : stream_(stream), mask_(stream.exceptions()) {
        stream_.exceptions(std::ios::goodbit);
    }
    ExceptionsOff(const ExceptionsOff&) = delete;
    ExceptionsOff& operator=(const ExceptionsOff&) = delete;
    ~ExceptionsOff() {
        try {
            stream_.exceptions(mask_);
        } catch (const std::ios::failure&) {
            // The mask is back all the same, and the result has reported the failure.
        }
    }

private:
    std::ios& stream_;
    const std::ios::iostate mask_;
};

// An exception from a reader is logged and costs only its own chunk. A stream the reader leaves
// failed still ends the walk as damaged.
void runReader(const RiffChunkReader& reader, std::istream& in, std::uint32_t bodyLength, std::uint32_t version) {
    try {
        reader(in, bodyLength, version);
    } catch (const std::exception& error) {
        std::cerr << "Caught std::exception: " << error.what() << '\n';
    } catch (...) {
        // Comes before the message, so that whatever it rethrows is neither logged nor swallowed.
        PLATFORM::rethrowIfThreadEnds();
        std::cerr << "Caught unknown exception\n";
    }
}

RiffResult walk(std::istream& in, std::string_view formType, const RiffChunkReaders& readers) {
    const std::string id = readId(in);
    const std::uint32_t riffSize = readWord(in);
    if (!in || id != riffId) return RiffResult::NotRiff;
    // The size counts from behind its own field: in a form at offset 0 with size 4, the end is 12,
    // right after the form type, and there are no chunks.
    const std::streamoff riffEnd = std::streamoff(in.tellg()) + riffSize;
    if (readId(in) != formType) return RiffResult::WrongFormType;

    const std::streamoff limit = std::min(riffEnd, lengthOf(in));
    // `next` never passes `riffEnd`, because a chunk beyond `limit` returns first; comparing with
    // != is therefore enough. The seek skips unknown chunks and whatever a reader left unread.
    for (std::streamoff next = in.tellg(); next != riffEnd; in.seekg(next)) {
        const auto reader = readers.find(readId(in));
        const std::uint32_t size = readWord(in);
        const std::uint32_t version = readWord(in);
        // The size includes the version word but not the padding byte. Size 7 means a body of 3
        // bytes and an advance of 8 + 7 + 1 = 16.
        next += headerSize + size + size % 2;
        // Has to precede the reader: a size below 4 would wrap around in `size - wordSize`.
        if (!in || size < wordSize || next > limit) return RiffResult::Damaged;
        if (reader != readers.end()) runReader(reader->second, in, size - wordSize, version);
    }
    return in ? RiffResult::Ok : RiffResult::Damaged;
}

} // namespace

RiffResult readRiffForm(std::istream& in, std::string_view formType, const RiffChunkReaders& readers) {
    const ExceptionsOff quiet(in);
    const RiffResult result = walk(in, formType, readers);
    // A broken stream outranks whatever the walk concluded. The state is read before `quiet`
    // restores the exception mask.
    return in.bad() ? RiffResult::StreamError : result;
}

void writeRiffForm(std::ostream& out, std::string_view formType, std::span<const RiffChunkWriter> chunks) {
    // The form type takes the place that the version has in a chunk, so one header function serves
    // both.
    const std::streamoff formStart = writeRiffHeader(out, riffId, wordOf(formType));
    for (const RiffChunkWriter& chunk : chunks) {
        const std::streamoff start = writeRiffHeader(out, chunk.id, chunk.version);
        chunk.writeBody(out);
        patchRiffSize(out, start);
    }
    patchRiffSize(out, formStart);
}

std::streamoff writeRiffHeader(std::ostream& out, std::string_view id, std::uint32_t word) {
    const std::streamoff start = out.tellp();
    writeWord(out, wordOf(id));
    writeWord(out, 0);
    writeWord(out, word);
    return start;
}

void patchRiffSize(std::ostream& out, std::streamoff start) {
    const std::streamoff end = out.tellp();
    // A header at 12 with a body of 3 bytes ends at 27: the size is 27 - 12 - 8 = 7, and it goes
    // to offset 16.
    const std::streamoff size = end - start - headerSize;
    // Also catches the negative size that results when `tellp` fails and returns -1.
    if (!std::in_range<std::uint32_t>(size)) return out.setstate(std::ios::failbit);
    writeWord(out.seekp(start + wordSize), static_cast<std::uint32_t>(size));
    out.seekp(end);
    // The padding comes after the size is taken, so a chunk does not count it, but the enclosing
    // form does.
    if (size % 2 != 0) out.put(0);
}

} // namespace QV::FXF::DB
