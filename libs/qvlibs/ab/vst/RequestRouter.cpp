#include "ab/vst/RequestRouter.h"

#include "ab/vst/VendorTags.h"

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

/// No host makes these requests against a deadline, and to refuse one would lose a project's state or strand a window.
bool isWorthWaitingFor(Opcode opcode) {
    return opcode == Opcode::GetChunk || opcode == Opcode::SetChunk || opcode == Opcode::GetEditorRect ||
           opcode == Opcode::OpenEditor || opcode == Opcode::CloseEditor;
}

} // namespace

RequestRouter::Route RequestRouter::routeOf(const Request& request, bool resumed) {
    const auto thread = std::this_thread::get_id();
    std::thread::id nobody;
    firstCaller_.compare_exchange_strong(nobody, thread);
    if (subjectOf(request) == Subject::AnyThread) return Route::Here;

    const bool insideBlock = processing_ && processingThread_ == thread;
    if (insideBlock || (!isWorthWaitingFor(request.opcode) && isOnAudioThread(resumed))) return Route::WithoutWaits;
    return Route::UiThread;
}

bool RequestRouter::isOnAudioThread(bool resumed) const {
    // A host that does everything on one thread, or renders offline, has no deadline to miss.
    const auto thread = std::this_thread::get_id();
    if (!resumed || thread != processingThread_ || thread == firstCaller_) return false;
    const ProcessLevel level = host_.processLevel();
    return level != ProcessLevel::User && level != ProcessLevel::Offline;
}

bool RequestRouter::changesState(const Request& request) {
    return subjectOf(request) == Subject::StateChange;
}

bool RequestRouter::readsState(const Request& request) {
    return subjectOf(request) == Subject::StateQuery;
}

RequestRouter::BlockScope::BlockScope(RequestRouter& router) : router_(router) {
    router_.processingThread_ = std::this_thread::get_id();
    router_.processing_ = true;
}

RequestRouter::BlockScope::~BlockScope() {
    router_.processing_ = false;
}

} // namespace QV::AB
