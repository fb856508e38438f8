#include "ab/vst/RequestRouter.h"

#include "ab/vst/VendorTags.h"
#include "platform/desktop/thread/UiThread.h"

#include <algorithm>

namespace QV::AB {

using namespace PLATFORM::VST2;

namespace {

/// What a request is about, as far as that decides its thread.
enum class Subject { AnyThread, Editor, ProgramQuery, StateQuery, StateChange };

Subject subjectOf(const Request& request) {
    switch (request.opcode) {
    case Opcode::GetEditorRect:
    case Opcode::OpenEditor:
    case Opcode::CloseEditor:
    case Opcode::IdleEditor:
    case Opcode::EditorKeyDown:
    case Opcode::EditorKeyUp: return Subject::Editor;
    case Opcode::GetProgram:
    case Opcode::GetProgramName:
    case Opcode::GetProgramNameAt: return Subject::ProgramQuery;
    case Opcode::SetProgram:
    case Opcode::SetProgramName:
    case Opcode::SetChunk: return Subject::StateChange;
    case Opcode::GetChunk: return Subject::StateQuery;
    case Opcode::VendorSpecific:
        return (request.index & ~vendorIdMask) == writePropertyTag ? Subject::StateChange : Subject::StateQuery;
    default: return Subject::AnyThread;
    }
}

/// The requests that a host makes on its GUI thread. With no editor open, an idle or a key may come from anywhere.
bool isAboutTheEditorWindow(const Request& request, bool editorOpen) {
    switch (request.opcode) {
    case Opcode::GetEditorRect:
    case Opcode::OpenEditor:
    case Opcode::CloseEditor: return true;
    case Opcode::IdleEditor:
    case Opcode::EditorKeyDown:
    case Opcode::EditorKeyUp: return editorOpen;
    default: return false;
    }
}

/// No host makes these requests against a deadline, and to refuse one would lose a project's state or strand a window.
bool isWorthWaitingFor(Opcode opcode) {
    return opcode == Opcode::GetChunk || opcode == Opcode::SetChunk || opcode == Opcode::GetEditorRect ||
           opcode == Opcode::OpenEditor || opcode == Opcode::CloseEditor;
}

} // namespace

bool RequestRouter::isAudioThread(const Request& request, bool resumed, bool editorOpen) {
    const auto self = std::this_thread::get_id();
    std::thread::id nobody;
    firstCaller_.compare_exchange_strong(nobody, self);
    if (isInsideBlock()) return true;
    // A request that reaches the UI thread has a host thread waiting for it, which may hold a lock that the host's
    // answer would wait for.
    if (PLATFORM::isUiThread()) return false;
    if (isAboutTheEditorWindow(request, editorOpen)) guiThread_ = self;
    if (self == firstCaller_ || isGuiThread()) return false;
    switch (host_.processLevel()) {
    case ProcessLevel::Realtime:
    case ProcessLevel::Prefetch: return true;
    case ProcessLevel::User:
    case ProcessLevel::Offline: return false;
    default: return resumed && findAudioThread() != notKnown;
    }
}

RequestRouter::Route RequestRouter::routeOf(const Request& request, bool audioThread, bool editorOpen) const {
    if (subjectOf(request) == Subject::AnyThread) return Route::Here;

    // A host may idle the editor from inside a callback of ours, on any thread; with nothing to idle, nothing waits.
    if (request.opcode == Opcode::IdleEditor && !editorOpen) return Route::WithoutWaits;
    if (audioThread && (isInsideBlock() || !isWorthWaitingFor(request.opcode))) return Route::WithoutWaits;
    return Route::UiThread;
}

bool RequestRouter::mayWait() const {
    if (isInsideBlock()) return false;
    if (PLATFORM::isUiThread() || isGuiThread()) return true;
    const ProcessLevel level = host_.processLevel();
    return level == ProcessLevel::User || level == ProcessLevel::Offline;
}

std::size_t RequestRouter::findAudioThread() const {
    const auto self = std::this_thread::get_id();
    const std::size_t taken = std::min(audioThreadsTaken_.load(), rememberedAudioThreads);
    for (std::size_t known = 0; known < taken; ++known)
        if (audioThreads_[known].id == self) return known;
    return notKnown;
}

void RequestRouter::rememberAudioThread() {
    const std::uint64_t block = ++blocks_;
    std::size_t known = findAudioThread();
    if (known == notKnown) {
        known = audioThreadsTaken_++;
        if (known >= rememberedAudioThreads) {
            const auto lastBlockOf = [](const AudioThread& thread) {
                return thread.lastBlock.load(std::memory_order_relaxed);
            };
            known = static_cast<std::size_t>(std::ranges::min_element(audioThreads_, {}, lastBlockOf) -
                                             audioThreads_.begin());
        }
        audioThreads_[known].id = std::this_thread::get_id();
    }
    audioThreads_[known].lastBlock.store(block, std::memory_order_relaxed);
}

bool RequestRouter::changesState(const Request& request) {
    return subjectOf(request) == Subject::StateChange;
}

bool RequestRouter::readsState(const Request& request) {
    return subjectOf(request) == Subject::StateQuery;
}

RequestRouter::BlockScope::BlockScope(RequestRouter& router) : router_(router) {
    router_.rememberAudioThread();
    router_.blockThread_ = std::this_thread::get_id();
}

RequestRouter::BlockScope::~BlockScope() {
    router_.blockThread_ = std::thread::id();
}

} // namespace QV::AB
