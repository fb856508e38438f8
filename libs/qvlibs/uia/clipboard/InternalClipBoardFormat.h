#pragma once

#include "uia/clipboard/RawDataClipBoardFormat.h"

namespace QV::UIA {

class Window;

/// An object of this process that is being dragged.
class InternalPayload {
public:
    /// The id comes from the drag-and-drop delegate's `typeIdFor`.
    explicit InternalPayload(std::int32_t typeId) : typeId_(typeId) {}
    virtual ~InternalPayload() = default;

    std::int32_t typeId() const { return typeId_; }

private:
    std::int32_t typeId_;
};

/// Travels as the addresses of the payload and of its window. Any program can send such bytes, so they are never
/// turned back into pointers: reading succeeds only when they are those of the running drag.
class InternalClipBoardFormat final : public RawDataClipBoardFormat {
public:
    InternalClipBoardFormat() : RawDataClipBoardFormat(internalHandle()) {}

    /// Makes these the running drag's, which keeps the payload alive until a drag has finished.
    InternalClipBoardFormat(std::shared_ptr<InternalPayload> payload, Window* sourceWindow);

    InternalPayload* payload() const { return payload_; }
    Window* sourceWindow() const { return sourceWindow_; }

    bool setRaw(std::string_view bytes) override { return adoptRunningDrag(bytes, Transport::Native); }
    std::size_t rawSize() const override { return 2 * sizeof(std::uint64_t); }
    void getRaw(std::span<char> destination) const override;

    bool fromMimeData(const QMimeData& data) override;
    void addToMimeData(QMimeData& data) const override;

private:
    DataBlock addresses(Transport transport) const;
    bool adoptRunningDrag(std::string_view bytes, Transport transport);

    InternalPayload* payload_ = nullptr;
    Window* sourceWindow_ = nullptr;
};

} // namespace QV::UIA
