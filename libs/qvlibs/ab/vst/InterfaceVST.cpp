/*
 * Adds an editor to the headless VST 2 binding and answers a host's question for the matching VST
 * 3 class id. Editor requests arrive in `handleRequest`: one for the rectangle or the opening
 * creates the view if there is none, and closing destroys it. A wanted window size is parked in
 * `sizeRequest_` and leaves through `sendSizeRequest`, after a rectangle or open request or at the
 * start of an idle one. `editorsClosed_` numbers the editors, so that a resize that waited in the
 * callback queue can tell that its window has gone.
 */
#include "ab/vst/InterfaceVST.h"

#include "ab/editor/CreateEditorRequest.h"
#include "ab/editor/EditorInterface.h"
#include "uia/app/Application.h"

#include <fmt/format.h>

#include <utility>

namespace QV::AB {

using namespace PLATFORM::VST2;

std::optional<ClassId> makeVst3ClassId(std::uint32_t uniqueId, std::string_view name, bool controller) {
    constexpr std::uint32_t processorPrefix = 0x565354;  // "VST"
    constexpr std::uint32_t controllerPrefix = 0x565345; // "VSE"
    constexpr std::size_t nameBytes = 9;

    // Fourteen digits of prefix and id and eighteen of name make the 32 digits of a 16-byte id. Id
    // 0x41424344 with the name "Ab" gives 56535441424344, then 6162, then seven bytes of padding.
    std::string digits = fmt::format("{:06x}{:08x}", controller ? controllerPrefix : processorPrefix, uniqueId);
    for (std::size_t i = 0; i < nameBytes; ++i) {
        const auto byte = static_cast<std::uint8_t>(i < name.size() ? name[i] : '\0');
        digits += fmt::format("{:02X}", byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    }
    return ClassId::fromString(digits);
}

InterfaceVST::InterfaceVST(const VSTInstanceParams& params) : RVXAwareInterface(params) {
    record().flags |= EffectRecord::hasEditor;
}

bool InterfaceVST::sizeWindow(std::int32_t width, std::int32_t height) {
    // A request that waits may go out on another of the host's threads once the editor is closed, when the host's
    // window may be gone.
    const std::uint32_t editor = editorsClosed_;
    return tellHost([=, this] { return editor == editorsClosed_ && host().sizeWindow(width, height); });
}

void InterfaceVST::requestWindowSize(std::int32_t width, std::int32_t height, std::function<void()> onRefusal) {
    sizeRequest_ = {width, height, std::move(onRefusal)};
}

void InterfaceVST::sendSizeRequest() {
    // Emptied before the host is called, so that a new request made during the call or by
    // `onRefusal` is kept for the next round.
    const auto request = std::exchange(sizeRequest_, std::nullopt);
    if (request && !sizeWindow(request->width, request->height)) request->onRefusal();
}

void InterfaceVST::abandonEditor() {
    // Comes first, so that the editor's destruction cannot call the host.
    stopTellingHost();
    sizeRequest_.reset();
    setEditor(nullptr);
}

std::unique_ptr<EditorView> InterfaceVST::createEditorView() {
    const bool hostCanSizeWindow = canHostDo("sizeWindow") > 0;
    UIA::Application* const application = UIA::Application::instance();
    CreateEditorRequest request{instrument()};
    if (!application || !application->sendEvent(UIA::EventCreateEditor, &request) || !request.editor) return nullptr;
    return std::make_unique<QV::VST2::EditorInterface>(std::move(request.editor), *this, hostCanSizeWindow);
}

std::intptr_t InterfaceVST::handleRequest(const Request& request) {
    switch (request.opcode) {
    case Opcode::GetEditorRect:
    case Opcode::OpenEditor: {
        // A host may ask for the rectangle before it opens the editor, so either request creates
        // the view. If none could be made, the next request tries again.
        if (!editor()) setEditor(createEditorView());
        const std::intptr_t result = Effect::dispatcher(request);
        setEditorOpen(editor() && editor()->isOpen());
        sendSizeRequest();
        return result;
    }
    case Opcode::CloseEditor: {
        // Counted before anything is torn down, so that a resize still waiting is refused instead
        // of sent.
        ++editorsClosed_;
        const std::intptr_t result = Effect::dispatcher(request);
        sizeRequest_.reset();
        setEditor(nullptr);
        setEditorOpen(false);
        return result;
    }
    case Opcode::IdleEditor: sendSizeRequest(); return Effect::dispatcher(request);
    default: return InterfaceVSTHeadless::handleRequest(request);
    }
}

CanDo InterfaceVST::canDo(std::string_view capability) {
    return capability == "openCloseAnyThread" ? CanDo::No : InterfaceVSTHeadless::canDo(capability);
}

std::intptr_t InterfaceVST::vendorSpecific(std::int32_t index, std::intptr_t value, void* data) {
    const bool asksForClassId = (index == fourCharacterCode("stCA") || index == fourCharacterCode("stCa")) &&
                                value == fourCharacterCode("FUID");
    if (!asksForClassId) return InterfaceVSTHeadless::vendorSpecific(index, value, data);

    const auto id = makeVst3ClassId(static_cast<std::uint32_t>(record().uniqueId), getEffectName(), false);
    return id && writeProperty(data, id->bytes);
}

std::optional<std::uint32_t> InterfaceVST::getEditorViewMode() {
    const auto* modes = dynamic_cast<const IViewModes*>(editor());
    return modes ? modes->viewMode() : std::nullopt;
}

bool InterfaceVST::setEditorViewMode(std::uint32_t mode) {
    if (auto* modes = dynamic_cast<IViewModes*>(editor())) modes->requestViewMode(mode);
    // With no editor, or one without view modes, there is no mode to compare and the answer is
    // false.
    return getEditorViewMode() == mode;
}

} // namespace QV::AB
