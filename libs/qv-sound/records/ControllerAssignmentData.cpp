/*
 * Stores the controller pages of a preset as nested counted lists. The data, the pages and the
 * entries each begin with the same version number, and reading stops at the first one that
 * differs. Values carry no tags, so both directions have to keep the same order.
 */
#include "sound/records/ControllerAssignmentData.h"

#include "sound/support/StreamAccess.h"

namespace QV::SOUND {
namespace {

/// Of the data, of each page and of each entry.
constexpr std::uint32_t recordVersion = 1;

void writeEntry(GP::Stream& stream, const ControllerAssignment& entry) {
    stream.writeUInt32(recordVersion);
    stream.writeUtf16String(entry.name);
    stream.writeFloat(entry.minimum);
    stream.writeFloat(entry.maximum);
    stream.writeUInt32(entry.clientIndex);
    stream.writeUInt32(entry.hostIndex);
}

std::optional<ControllerAssignmentPage> readPage(GP::Stream& stream) {
    if (stream.readUInt32() != recordVersion) return std::nullopt;
    // The count stands before the page's name, although the entries follow the name, so it is read
    // first and held.
    std::uint32_t count = stream.readUInt32();
    ControllerAssignmentPage page{.name = stream.readUtf16String(), .entries = {}};
    for (; count > 0; --count) {
        // With a count that is too high, the next value is taken for a version, and anything but 1
        // ends the page.
        if (stream.readUInt32() != recordVersion) return std::nullopt;
        // Braced initialisers are evaluated from left to right, so the members are read in stored
        // order. Reordering them would change the format.
        page.entries.push_back({.name = stream.readUtf16String(),
                                .minimum = stream.readFloat(),
                                .maximum = stream.readFloat(),
                                .clientIndex = stream.readUInt32(),
                                .hostIndex = stream.readUInt32()});
    }
    if (!stream.ok()) return std::nullopt;
    return page;
}

} // namespace

void ControllerAssignmentData::write(GP::Stream& stream) const {
    stream.writeUInt32(recordVersion);
    writeCount(stream, pages.size());
    for (const ControllerAssignmentPage& page : pages) {
        stream.writeUInt32(recordVersion);
        writeCount(stream, page.entries.size());
        stream.writeUtf16String(page.name);
        for (const ControllerAssignment& entry : page.entries)
            writeEntry(stream, entry);
    }
}

bool ControllerAssignmentData::read(GP::Stream& stream) {
    if (stream.readUInt32() != recordVersion) return false;
    for (std::uint32_t count = stream.readUInt32(); count > 0; --count) {
        auto page = readPage(stream);
        // Pages appended before the failure stay in `pages`.
        if (!page) return false;
        pages.push_back(std::move(*page));
    }
    return stream.ok();
}

} // namespace QV::SOUND
