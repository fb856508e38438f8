/*
 * Feeds arbitrary bytes to the text converters, the version parser and the stream readers. The
 * first two must keep a property or the process aborts, while the readers need only come through.
 */
#include "gp/storage/FileReference.h"
#include "gp/storage/StorageStreams.h"
#include "gp/text/Utf.h"
#include "gp/values/Version.h"

#include <cstdlib>

// The readers that texts from preset files reach.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace QV::GP;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Malformed sequences must be dropped alike on the way through UTF-16 and by the direct
    // clean-up.
    if (utf16ToUtf8(utf8ToWide(text)) != utf8Sanitize(text)) std::abort();

    const Version version = Version::parse(text);
    // Compares printed forms, because a loosely written text need not print as it was written.
    if (Version::parse(version.toString(5)).toString(5) != version.toString(5)) std::abort();

    MemoryStream stream;
    stream.storage().open(OpenMode::Read, data, size);
    readFileReference(stream);
    stream.readUtf16String();
    return 0;
}
