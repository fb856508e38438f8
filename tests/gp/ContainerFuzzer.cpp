/*
 * Writes the input to a file, opens it as a container and follows two subpaths into it. Aborts if
 * an item claims data beyond the end of the input.
 */
#include "gp/container/FileContainerStorage.h"
#include "support/Files.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace QV;
    static const TEST::TemporaryFolder folder;
    const auto path = folder / "Sound.abc";
    std::filesystem::remove(path); // Some file systems write a truncated file through to the disk at once.
    TEST::writeFile(path, {reinterpret_cast<const char*>(data), size});

    GP::FileContainerStorage container;
    if (!container.open(path, "", GP::OpenMode::Read)) return 0;
    for (const char* subpath : {"<<7>", "<kick"}) {
        if (!container.openContentFromSubpath(subpath)) continue;
        const GP::ContainerItem& item = container.child()->item();
        // Subtracting after the first comparison avoids dataStart + size, which could wrap around
        // and pass.
        if (item.dataStart > size || item.size > size - item.dataStart) std::abort();
        container.child()->loadTocs();
    }
    return 0;
}
