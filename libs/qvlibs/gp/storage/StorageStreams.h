#pragma once

#include "gp/storage/FileStorage.h"
#include "gp/storage/MemoryStorage.h"
#include "gp/storage/ResourceStorage.h"
#include "gp/storage/Stream.h"

#include <memory>

namespace QV::GP {

namespace DETAIL {
/// A base class, so that the storage exists before the stream that refers to it.
template <typename Storage>
struct StorageHolder {
    Storage embedded;
};
} // namespace DETAIL

/// A stream with a storage of its own, which starts closed.
template <typename Storage>
class StorageStream : private DETAIL::StorageHolder<Storage>, public Stream {
public:
    StorageStream() : Stream(this->embedded) {}

    Storage& storage() { return this->embedded; }
    const Storage& storage() const { return this->embedded; }
};

using MemoryStream = StorageStream<MemoryStorage>;
using ResourceStream = StorageStream<ResourceStorage>;

/// A stream in a file, or in another storage that it has been given.
class FileStream final : private DETAIL::StorageHolder<FileStorage>, public Stream {
public:
    FileStream() : Stream(embedded) {}

    bool open(const std::filesystem::path& path, OpenMode mode, LockKind lock = LockKind::None) {
        close();
        return embedded.open(path, mode, lock);
    }

    void adopt(std::unique_ptr<IStorage> storage) {
        close();
        adopted_ = std::move(storage);
        if (adopted_) setStorage(*adopted_);
    }

    /// False when bytes written to the file were lost.
    bool close() {
        setStorage(embedded);
        adopted_.reset();
        return embedded.close();
    }

    FileStorage& file() { return embedded; }

private:
    std::unique_ptr<IStorage> adopted_;
};

} // namespace QV::GP
