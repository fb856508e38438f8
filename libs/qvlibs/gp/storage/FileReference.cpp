/*
 * Decodes a stored file reference into a path and an optional subpath. A header of version, path
 * style and kind selects the decoder: a single URL, or up to four strings for volume, directory,
 * name and extension that are joined with '/'. A reference of kind None, or a URL with another
 * scheme than "file:", gives an empty path.
 */
#include "gp/storage/FileReference.h"

#include "gp/storage/Stream.h"
#include "gp/text/Encoding.h"
#include "gp/text/Text.h"

#include <algorithm>
#include <array>

namespace QV::GP {
namespace {

constexpr std::uint32_t firstSlashStyleVersion = 2;
constexpr std::uint32_t firstUrlVersion = 3;
constexpr std::size_t maxUrlLength = 4095;

enum class PathStyle : std::uint8_t { Host = 1, Colons = 2, Slashes = 3 };
enum class Kind : std::uint8_t { None = 0, File = 1, Directory = 2, Volume = 3 };

// How many strings are stored for a kind. The reader must take exactly this many, or the stream
// would not stand behind the reference.
std::size_t componentCount(Kind kind) {
    switch (kind) {
    case Kind::File: return 4;
    case Kind::Directory: return 2;
    case Kind::Volume: return 1;
    default: return 0;
    }
}

// The terminating NUL is consumed but not kept; the length limit bounds the loop when the data has
// none.
std::string readUrl(Stream& stream) {
    std::string url;
    while (url.size() < maxUrlLength) {
        const std::uint8_t byte = stream.readUInt8();
        if (byte == 0) break;
        url += static_cast<char>(byte);
    }
    return url;
}

std::filesystem::path pathFromUrl(std::string_view url) {
    constexpr std::string_view scheme = "file:";
    if (!equalsIgnoringAsciiCase(url.substr(0, scheme.size()), scheme)) return {};
    url.remove_prefix(scheme.size());
    for (const std::string_view thisMachine : {"///", "//localhost/"}) {
        // Keeps the last slash of the prefix as the root: "///tmp/a.wav" becomes "/tmp/a.wav".
        if (url.starts_with(thisMachine)) url.remove_prefix(thisMachine.size() - 1);
    }
    const std::string path = decodeText(url, TextEncoding::PercentEscapedUtf8);
    // An escaped NUL would make the system open another file than the one named.
    return path.find('\0') == std::string::npos ? path : std::string();
}

FileReference referenceFromUrl(std::string_view url) {
    const std::size_t lastSlash = url.rfind('/');
    const std::size_t split = std::min(url.find('<', lastSlash == url.npos ? 0 : lastSlash), url.size());
    return {pathFromUrl(url.substr(0, split)), std::string(url.substr(split))};
}

/// Unlike `path::append`, an element with a leading separator does not replace what comes before it.
void appendElement(std::string& path, std::string_view element) {
    if (path.ends_with('/') && element.starts_with('/')) path.pop_back();
    if (!path.empty() && !path.ends_with('/') && !path.ends_with(':') && !element.starts_with('/')) path += '/';
    path += element;
}

std::filesystem::path readComponents(Stream& stream, PathStyle style, Kind kind) {
    const auto encoding = style == PathStyle::Colons ? TextEncoding::MacRoman : TextEncoding::System;
    std::array<std::string, 4> components;
    for (std::size_t i = 0; i < componentCount(kind); ++i)
        components[i] = decodeText(stream.readString(), encoding);
    const auto& [volume, storedDirectory, name, extension] = components;

    std::string directory = storedDirectory;
    // With colons, ":Users:me:" becomes "/Users/me/", and the name "kit" with the extension "wav"
    // then gives "/Users/me/kit.wav".
    if (style != PathStyle::Slashes) std::ranges::replace(directory, style == PathStyle::Colons ? ':' : '\\', '/');

    std::string path = style == PathStyle::Host ? volume : "/";
    if (directory.empty()) return path;
    appendElement(path, directory);
    if (name.empty()) return path;
    appendElement(path, name);
    if (extension.empty()) return path;
    return std::filesystem::path(path).replace_extension(extension);
}

} // namespace

FileReference readFileReference(Stream& stream) {
    const std::uint32_t version = stream.readUInt32();
    auto style = static_cast<PathStyle>(stream.readUInt8());
    const auto kind = static_cast<Kind>(stream.readUInt8());

    if (version >= firstUrlVersion) {
        // Read before the kind is tested, so that the stream also moves past the URL of an empty
        // reference.
        const std::string url = readUrl(stream);
        return kind == Kind::None ? FileReference{} : referenceFromUrl(url);
    }
    if (kind == Kind::None) return {};
    // In the oldest generation the style value 3 is read as colons, which also selects the Mac
    // Roman decoding.
    if (version < firstSlashStyleVersion && style == PathStyle::Slashes) style = PathStyle::Colons;
    return {readComponents(stream, style, kind), {}};
}

} // namespace QV::GP
