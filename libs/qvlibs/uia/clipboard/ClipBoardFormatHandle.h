#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace QV::UIA {

/// How dragged data is held: as Qt's MIME data, or in the framework's own blocks of bytes.
enum class Transport { Qt, Native };

using NativeFormatId = std::uint16_t;

/// The name of a format in one transport.
class ClipBoardFormatHandle {
public:
    /// For the native transport. Every name gets an id of its own that holds throughout the process.
    explicit ClipBoardFormatHandle(std::string name);

    const std::string& name() const { return name_; }
    std::optional<NativeFormatId> nativeId() const { return nativeId_; }

    /// The same name, or else the same id.
    bool operator==(const ClipBoardFormatHandle& other) const {
        return (!name_.empty() && name_ == other.name_) || (nativeId_ && nativeId_ == other.nativeId_);
    }

    /// The handle for the same data in the given transport; this one unless it is among the framework's own.
    const ClipBoardFormatHandle& in(Transport transport) const;

protected:
    ClipBoardFormatHandle(std::string name, std::optional<NativeFormatId> nativeId)
        : name_(std::move(name)), nativeId_(nativeId) {}

private:
    std::string name_;
    std::optional<NativeFormatId> nativeId_;
};

/// For Qt's transport: a MIME type, which has no id.
class QClipBoardFormatHandle final : public ClipBoardFormatHandle {
public:
    explicit QClipBoardFormatHandle(std::string mimeType) : ClipBoardFormatHandle(std::move(mimeType), std::nullopt) {}
};

/// The transport for a drag that starts now: Qt's while the Qt side has the input.
Transport currentTransport();

const ClipBoardFormatHandle& textHandle(Transport transport = currentTransport());
const ClipBoardFormatHandle& fileListHandle(Transport transport = currentTransport());

/// Its names are random, so that no other process knows the format.
const ClipBoardFormatHandle& internalHandle(Transport transport = currentTransport());

} // namespace QV::UIA
