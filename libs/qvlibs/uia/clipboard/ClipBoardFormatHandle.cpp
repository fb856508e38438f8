/*
 * Names and numbers the clipboard formats, and translates a handle between the Qt and the native
 * transport. Text, file lists and the internal format each have a pair of handles, made on first
 * use and kept until the process ends, so references to them stay valid. Other formats use one
 * handle for both transports.
 */
#include "uia/clipboard/ClipBoardFormatHandle.h"

#include "gp/values/Uuid.h"
#include "qt/InputState.h"

#include <map>

namespace QV::UIA {

namespace {

constexpr const char* textName = "quorvel.unicodetext";
constexpr const char* fileListName = "quorvel.filelist";

/// The two formats that have standard numbers of their own; every other is numbered from 0xC000 on.
constexpr NativeFormatId textFormatId = 13;
constexpr NativeFormatId fileListFormatId = 15;

NativeFormatId idFor(const std::string& name) {
    static std::map<std::string, NativeFormatId> ids{{textName, textFormatId}, {fileListName, fileListFormatId}};
    constexpr std::size_t firstRegisteredId = 0xC000;
    // The size counts the two entries above and is read before the insertion, so the first new
    // name gets 0xC002. A known name keeps its number.
    return ids.try_emplace(name, static_cast<NativeFormatId>(firstRegisteredId + ids.size())).first->second;
}

struct HandlePair {
    HandlePair(std::string mimeType, std::string nativeName) : qt(std::move(mimeType)), native(std::move(nativeName)) {}

    const ClipBoardFormatHandle& in(Transport transport) const { return transport == Transport::Qt ? qt : native; }

    QClipBoardFormatHandle qt;
    ClipBoardFormatHandle native;
};

std::string randomName() {
    return GP::uuidToString(GP::generateRandomUuid());
}

} // namespace

// `idFor` reads `name_`, which must therefore be declared before `nativeId_`.
ClipBoardFormatHandle::ClipBoardFormatHandle(std::string name) : name_(std::move(name)), nativeId_(idFor(name_)) {}

const ClipBoardFormatHandle& ClipBoardFormatHandle::in(Transport transport) const {
    for (const auto handle : {textHandle, fileListHandle, internalHandle}) {
        // Either side of a pair matches, so a handle already in the wanted transport comes back as
        // its equal.
        if (*this == handle(Transport::Qt) || *this == handle(Transport::Native)) return handle(transport);
    }
    return *this;
}

Transport currentTransport() {
    return qv::qt::qtHasInput() ? Transport::Qt : Transport::Native;
}

const ClipBoardFormatHandle& textHandle(Transport transport) {
    static const HandlePair handles("text/plain", textName);
    return handles.in(transport);
}

const ClipBoardFormatHandle& fileListHandle(Transport transport) {
    static const HandlePair handles("text/uri-list", fileListName);
    return handles.in(transport);
}

const ClipBoardFormatHandle& internalHandle(Transport transport) {
    // Drawn once per process, so two running programs have different names for this format.
    static const HandlePair handles("raw/x-qv-internal-clipboard-" + randomName(), "quorvel." + randomName());
    return handles.in(transport);
}

} // namespace QV::UIA
