/*
 * Offers constant bytes as a storage by passing reads, writes and seeks to an inner
 * `MemoryStorage` and copying its state afterwards, so that both agree on end and failure.
 */
#pragma once

#include "gp/storage/MemoryStorage.h"

namespace QV::GP {

/// A read-only storage over data that is built into the module.
class ResourceStorage final : public IStorage {
public:
    bool open(const void* data, std::uint32_t size) {
        // Refused before anything changes, so data opened earlier stays open.
        if (!data) return false;
        // The pointer to const picks the overload without writable bytes, which is what makes
        // writes fail.
        inner_.open(OpenMode::Read, data, size);
        setOpened(OpenMode::Read);
        return true;
    }

    std::uint64_t read(void* destination, std::uint64_t count) override {
        return ok() ? followInner(inner_.read(destination, count)) : 0;
    }
    std::uint64_t write(const void* source, std::uint64_t count) override {
        // Passed on although it cannot store anything, so that the failure arises inside and is
        // copied here.
        return ok() ? followInner(inner_.write(source, count)) : 0;
    }
    std::int64_t tell64() override { return inner_.tell64(); }
    void seek64(std::int64_t offset, SeekOrigin origin) override {
        if (!acceptsSeek(origin)) return;
        inner_.seek64(offset, origin);
        setState(inner_.state());
    }

    std::uint64_t bytesLeft() override { return bytesBefore(inner_.size()); }

private:
    std::uint64_t followInner(std::uint64_t count) {
        setState(inner_.state());
        return count;
    }

    MemoryStorage inner_;
};

} // namespace QV::GP
