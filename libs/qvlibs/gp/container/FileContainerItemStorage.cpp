/*
 * Finds the item through a container storage of its own, then limits itself to the item's byte
 * range and takes ownership of that storage.
 */
#include "gp/container/FileContainerItemStorage.h"

#include "gp/container/FileContainerStorage.h"

namespace QV::GP {

bool FileContainerItemStorage::open(const std::filesystem::path& path, std::string_view subpath) {
    close();
    auto container = std::make_unique<FileContainerStorage>();
    if (!container->open(path, subpath, OpenMode::Read) || !container->child()) return false;

    const ContainerItem item = container->child()->item();
    container->seek64(static_cast<std::int64_t>(item.dataStart), SeekOrigin::Begin);
    // The state is checked first, so a failed seek opens no window.
    return container->ok() && RangeLimitingStorage::open(item.dataStart, item.size, std::move(container));
}

} // namespace QV::GP
