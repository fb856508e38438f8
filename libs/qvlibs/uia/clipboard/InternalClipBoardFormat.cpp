/*
 * Writes a payload and its window as two addresses of 8 bytes each, and recognises them when they
 * come back. The constructor enters both in the shared drag state; reading compares the incoming
 * bytes with what that state would give, and takes the pointers from the state alone.
 */
#include "uia/clipboard/InternalClipBoardFormat.h"

#include "uia/drag/DragState.h"

#include <QMimeData>
#include <QtEndian>

#include <array>

namespace QV::UIA {

namespace {

QString mimeType() {
    return QString::fromStdString(internalHandle(Transport::Qt).name());
}

} // namespace

InternalClipBoardFormat::InternalClipBoardFormat(std::shared_ptr<InternalPayload> payload, Window* sourceWindow)
    : RawDataClipBoardFormat(internalHandle()), payload_(payload.get()), sourceWindow_(sourceWindow) {
    // The state becomes the owner. `payload_` is a plain pointer, taken before the move, and holds
    // only as long as the payload lives.
    DETAIL::dragState().currentPayload = std::move(payload);
    DETAIL::dragState().sourceWindow = sourceWindow;
}

void InternalClipBoardFormat::getRaw(std::span<char> destination) const {
    addresses(Transport::Native).copy(destination.data(), destination.size());
}

DataBlock InternalClipBoardFormat::addresses(Transport transport) const {
    std::array<quint64, 2> values{reinterpret_cast<quintptr>(payload_), reinterpret_cast<quintptr>(sourceWindow_)};
    // In MIME data the byte order is fixed: 0x1234 ends in the bytes 12 34 on every machine.
    if (transport == Transport::Qt) qToBigEndian<quint64>(values.data(), values.size(), values.data());
    return {reinterpret_cast<const char*>(values.data()), sizeof values};
}

bool InternalClipBoardFormat::adoptRunningDrag(std::string_view bytes, Transport transport) {
    // Set before the comparison, because `addresses` reads the members; undone when the bytes
    // differ.
    payload_ = DETAIL::dragState().currentPayload.get();
    sourceWindow_ = DETAIL::dragState().sourceWindow;
    if (payload_ && bytes == addresses(transport)) return true;
    payload_ = nullptr;
    sourceWindow_ = nullptr;
    return false;
}

bool InternalClipBoardFormat::fromMimeData(const QMimeData& data) {
    return adoptRunningDrag(data.data(mimeType()).toStdString(), Transport::Qt);
}

void InternalClipBoardFormat::addToMimeData(QMimeData& data) const {
    data.setData(mimeType(), QByteArray::fromStdString(addresses(Transport::Qt)));
}

} // namespace QV::UIA
