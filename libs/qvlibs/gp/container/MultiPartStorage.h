#pragma once

#include "gp/storage/FileStorage.h"

#include <limits>
#include <memory>
#include <vector>

namespace QV::GP {

/// A sequence of part files as one storage. Writing fills the last part to the maximum part size and then starts
/// the next one. A derived class names and opens the parts.
class MultiPartStorage : public IStorage {
public:
    static constexpr std::int64_t unlimited = std::numeric_limits<std::int64_t>::max();

    struct PartLocation {
        std::size_t index = 0;
        std::uint64_t start = 0; ///< The position of the part's first byte.

        bool operator==(const PartLocation&) const = default;
    };

    bool isOpen() const override { return !parts_.empty(); }
    std::uint64_t read(void* destination, std::uint64_t count) override;
    /// Writing no bytes counts as a failure.
    std::uint64_t write(const void* source, std::uint64_t count) override;
    /// Asking before any part is current counts as a failure.
    std::int64_t tell64() override;
    void seek64(std::int64_t offset, SeekOrigin origin) override;
    std::uint64_t bytesLeft() override { return bytesBefore(totalSize()); }

    /// These three answer false when written bytes were lost. A closed part is opened again when it is needed, but
    /// closing the current one loses the position: the storage is failed until the next absolute seek.
    bool closePart(std::size_t index);
    virtual bool closeAll();
    bool flush();

    /// The part that holds a position; on a boundary, the one that starts there.
    std::optional<PartLocation> locate(std::uint64_t position);

    std::size_t partCount() const { return parts_.size(); }
    std::uint64_t totalSize() { return sizeOfParts(partCount()); }
    /// The position at which part `count` begins.
    std::uint64_t sizeOfParts(std::size_t count);
    /// 0 for a part that is not open.
    virtual std::uint64_t partSize(std::size_t index);
    /// Only the last part of a writable storage can grow: any other would move the bytes behind it.
    virtual std::uint64_t partCapacity(std::size_t index);

    std::int64_t maxPartSize() const { return maxPartSize_; }
    /// A size that is not positive means `unlimited`.
    void setMaxPartSize(std::int64_t size) { maxPartSize_ = size > 0 ? size : unlimited; }

    /// Settings that are kept for the owner and limit nothing here.
    std::int64_t limitA() const { return limitA_; }
    void setLimitA(std::int64_t limit) { limitA_ = limit; }
    std::int64_t limitB() const { return limitB_; }
    void setLimitB(std::int64_t limit) { limitB_ = limit; }

protected:
    /// Opens a part and hands it to `setPart`. An index of `partCount` asks for a new, empty part.
    virtual bool openPart(std::size_t index) = 0;

    /// Null for a part that is not open.
    FileStorage* part(std::size_t index) const { return index < parts_.size() ? parts_[index].get() : nullptr; }
    /// Null announces a part that is opened when it is needed.
    void setPart(std::size_t index, std::unique_ptr<FileStorage> part);

private:
    bool selectPart(std::size_t index);
    bool hasCurrentPart() { return state() != StorageState::Failed && (current_ || selectPart(0)); }
    FileStorage& currentPart() const { return *parts_[current_->index]; }
    std::uint64_t roomInCurrentPart();
    void seekTo(std::uint64_t target);

    std::vector<std::unique_ptr<FileStorage>> parts_;
    std::optional<PartLocation> current_;
    std::int64_t maxPartSize_ = unlimited;
    std::int64_t limitA_ = unlimited;
    std::int64_t limitB_ = unlimited;
};

} // namespace QV::GP
