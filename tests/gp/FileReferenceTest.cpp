/*
 * Builds binary file references of several generations in memory and checks the path and subpath
 * read from each. The helpers put a record together from a common heading followed by either
 * counted texts or one URL, and the table pairs such records with the expected result.
 */
#include "gp/storage/FileReference.h"

#include "StorageHelpers.h"
#include "gp/storage/StorageStreams.h"

#include <gmock/gmock.h>

namespace QV::GP {
namespace {

std::string heading(std::uint32_t version, char style, char kind) {
    return TEST::littleEndian(version) + style + kind;
}

// Each text is preceded by its length as 32 bits in little-endian order.
std::string components(std::uint32_t version, char style, char kind, const std::vector<std::string>& texts) {
    std::string record = heading(version, style, kind);
    for (const std::string& text : texts)
        record += TEST::littleEndian<std::uint32_t>(text.size()) + text;
    return record;
}

std::string url(char kind, const std::string& text) {
    return heading(3, 1, kind) + text + '\0';
}

TEST(FileReference, ReadsEveryGenerationAndConsumesTheWholeRecord) {
    // In the second row the extension wav replaces .old, and in the fourth ".wav" adds no second
    // dot. Byte 8E is é in Mac Roman. In the first URL the < of the folder a<b stays in the path,
    // and the subpath starts at the first < after the last slash.
    const struct {
        std::string record, path, subpath;
    } cases[] = {
        {components(2, 1, 2, {"D:", "\\Music"}), "D:/Music", ""},
        {components(2, 1, 1, {"", "/music", "song.old", "wav"}), "/music/song.wav", ""},
        {components(2, 1, 1, {"D:", "", "song", "wav"}), "D:", ""},
        {components(2, 2, 1, {"Disk", ":Users:m\x8E", "song", ".wav"}), "/Users/mé/song.wav", ""},
        {components(1, 3, 2, {"Disk", ":a:b"}), "/a/b", ""},
        {components(2, 3, 2, {"Disk", "a:b/c"}), "/a:b/c", ""},
        {components(2, 3, 3, {"Disk"}), "/", ""},
        {components(2, 2, 0, {}), "", ""},
        {url(1, "file:///a<b/My%20kit.abc<<12><x"), "/a<b/My kit.abc", "<<12><x"},
        {url(1, "FILE://localhost/kit"), "/kit", ""},
        {url(1, "http://host/kit<x"), "", "<x"},
        {url(1, "file:///kit%00.abc"), "", ""},
        {url(0, "file:///dropped"), "", ""},
    };
    for (const auto& [record, path, subpath] : cases) {
        ResourceStream stream;
        stream.storage().open(record.data(), record.size());
        const FileReference reference = readFileReference(stream);
        EXPECT_EQ(reference.path.string(), path);
        EXPECT_EQ(reference.subpath, subpath);
        // Even a record that yields no path must be read to its end, or whatever follows it in a
        // stream would be read from the wrong place.
        EXPECT_EQ(stream.storage().state(), StorageState::AtEnd) << path;
    }
}

} // namespace
} // namespace QV::GP
