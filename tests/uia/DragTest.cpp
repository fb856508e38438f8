/*
 * Checks the clipboard formats as blocks of bytes, and drag and drop both with hand-made messages
 * and with a real drag on the virtual display. The Drags fixture turns a phase and an x coordinate
 * into a message for its window and returns the action that comes back. Handlers in the tests play
 * the application: they pick a target and an effect by position, and Recorder objects list what
 * then reached them.
 */
#include "WindowFixture.h"
#include "gp/runtime/Module.h"
#include "qt/InputState.h"
#include "uia/clipboard/TextClipBoardFormat.h"
#include "uia/drag/DragState.h"
#include "uia/drag/DropTarget.h"
#include "uia/drag/IDragDropDelegate.h"

namespace QV::UIA {
namespace {

using namespace std::string_literals;
using TEST::pumpUntil;
using TEST::Recorder;
using testing::ElementsAre;
using Phase = PLATFORM::DragMessage::Phase;

// Puts a header of 1 + 15 + 1 + 3 = 20 bytes before the list: the list's offset in byte 0, the
// wide flag in byte 16, zeros elsewhere. An offset of 20 thus points right behind the header.
std::string fileBlock(char offset, char wide, const std::string& list) {
    return offset + std::string(15, '\0') + wide + std::string(3, '\0') + list;
}

TEST(ClipBoardFormats, ReadAFileListOnlyWhenItsBlockIsWhole) {
    // Two bytes for each character, a zero character after each path and one more to end the list.
    // The s suffix keeps the zeros, at the first of which a plain literal would stop.
    const std::string wide = fileBlock(20, 1, "/\0a\0\0\0/\0\xFC\0\0\0\0\0"s);
    const FileList paths{"/a", "/ü"};
    EXPECT_EQ(FileListClipBoardFormat(paths).writeGlobal(), wide);

    // Offset 21 skips the question mark, and what follows the end of the list is ignored. Refused
    // are a block that lacks the last byte of its final zero, one with no terminator, the offsets
    // 100 (past the end) and 4 (inside the header), and one too short for a header.
    const std::pair<std::string, std::optional<FileList>> cases[] = {
        {wide, paths},
        {fileBlock(21, 0, "?/a\0/ü\0\0ignored"s), paths},
        {FileListClipBoardFormat({"/latin\xE9"}).writeGlobal(), FileList{"/latin\xE9"}},
        {fileBlock(20, 1, "\0\0"s), FileList{}},
        {wide.substr(0, wide.size() - 1), {}},
        {fileBlock(20, 0, "/cut"), {}},
        {fileBlock(100, 0, "/a\0\0"s), {}},
        {fileBlock(4, 0, "/a\0\0"s), {}},
        {"short", {}},
    };
    for (const auto& [block, expected] : cases) {
        // Starts with an old path, so that the check of paths() shows that a refused block empties
        // the list as well.
        FileListClipBoardFormat format({"/stale"});
        EXPECT_EQ(format.readGlobal(block), expected.has_value()) << testing::PrintToString(block);
        EXPECT_EQ(format.paths(), expected.value_or(FileList{}));
    }
}

TEST(ClipBoardFormats, HoldTextAsTerminatedUtf16) {
    TextClipBoardFormat format("aü");
    EXPECT_EQ(format.writeGlobal(), "a\0\xFC\0\0\0"s);
    // The first block has three bytes, so its c is half a character and there is no terminator;
    // the second has more text behind its terminator. Both must read as b.
    for (const std::string& block : {"b\0c"s, "b\0\0\0c\0"s}) {
        format.readGlobal(block);
        EXPECT_EQ(format.text(), "b");
    }
}

TEST(ClipBoardFormats, HaveAHandleForEachTransport) {
    EXPECT_EQ(textHandle().nativeId(), 13);
    EXPECT_EQ(ClipBoardFormatHandle("quorvel.filelist").nativeId(), 15);
    EXPECT_NE(ClipBoardFormatHandle("one").nativeId(), ClipBoardFormatHandle("two").nativeId());
    EXPECT_NE(textHandle(Transport::Qt), textHandle(Transport::Native));
    qv::qt::setQtHasInput();
    EXPECT_THAT(internalHandle().name(), testing::MatchesRegex("raw/x-qv-internal-clipboard-[-0-9a-f]{36}"));
}

TEST(ClipBoardFormats, TakeAnInternalPayloadOnlyFromTheRunningDrag) {
    const auto payload = std::make_shared<InternalPayload>(1);
    const InternalClipBoardFormat running(payload, nullptr);
    InternalClipBoardFormat read;
    EXPECT_TRUE(read.fromMimeData(*running.toMimeData()));
    EXPECT_TRUE(read.readGlobal(running.writeGlobal()));
    // Compares addresses: reading gives back the very object of the running drag, not an equal
    // one.
    EXPECT_EQ(read.payload(), payload.get());

    // Sixteen foreign bytes, the true block with one byte too many, and its first eight bytes. A
    // refusal must also clear the payload that was read before.
    for (const DataBlock& forged :
         {std::string(16, 'x'), running.writeGlobal() + 'x', running.writeGlobal().substr(0, 8)}) {
        EXPECT_FALSE(read.readGlobal(forged));
        EXPECT_EQ(read.payload(), nullptr);
    }
    // A newer format takes over as the running one, so the block of the earlier one is refused,
    // although its payload is still alive and has the same type 1.
    const InternalClipBoardFormat next(std::make_shared<InternalPayload>(1), nullptr);
    EXPECT_FALSE(read.readGlobal(running.writeGlobal()));
}

TEST(DragDelegate, StartsNothingBeforeThereIsAnApplication) {
    // There is no fixture here and so no application. The callback must not run, as it would fail
    // the test, and the type id stays 0.
    currentDragDropDelegate().startTextDrag("text", {.onFinished = [] { FAIL(); }});
    EXPECT_EQ(currentDragDropDelegate().typeIdFor("preset"), 0);
}

struct Drags : TEST::WindowFixture {
    // The answer comes back in the message itself, so this needs a variable that handleDragMessage
    // can write to.
    std::uint32_t send(Phase phase, std::int32_t x = 0) {
        PLATFORM::DragMessage message{phase, text.get(), {x, 0}, {}, DropEffect::any};
        DETAIL::handleDragMessage(window, message);
        return message.action;
    }

    // The messages carry a bare pointer to this, so the fixture keeps it alive for the whole test.
    const std::unique_ptr<QMimeData> text = TextClipBoardFormat("text").toMimeData();
};

TEST_F(Drags, NumberTypesFromTheModulesCode) {
    // Ids count up from the module code in the order of first use: preset gets 1000 + 1, sample
    // 1000 + 2, and a second request for preset finds 1001 again.
    GP::setModuleCode(1000);
    EXPECT_EQ(currentDragDropDelegate().typeIdFor("preset"), 1001);
    EXPECT_EQ(currentDragDropDelegate().typeIdFor("sample"), 1002);
    EXPECT_EQ(currentDragDropDelegate().typeIdFor("preset"), 1001);
}

TEST_F(Drags, DropOnTheLastTargetOnlyWhicheverSideHadTheInput) {
    open();
    Recorder first, second, listener;
    // The x coordinate picks the target: 1 is first, 2 is second, and others have none and ask for
    // the effect firstListener instead of move.
    window.handler = [&](EventId id, void* payload) {
        if (id != EventDragOver) return false;
        auto& record = payloadAs<DragRecord>(payload);
        EXPECT_EQ(currentDragDropDelegate().text(record), "text");
        EXPECT_FALSE(currentDragDropDelegate().hasFileList(record));
        record.listeners = {&listener};
        record.target = record.position.x == 1 ? &first : record.position.x == 2 ? &second : nullptr;
        record.effect = record.target ? DropEffect::move : DropEffect::firstListener;
        return true;
    };
    EXPECT_EQ(send(Phase::Over, 1), DropEffect::move);
    // Switches the input to Qt's side in the middle of the drag, which must not disturb the target
    // kept so far.
    qv::qt::setQtHasInput();
    send(Phase::Over, 1);
    send(Phase::Over, 2);
    EXPECT_EQ(send(Phase::Drop), DropEffect::move);
    EXPECT_THAT(first.events, ElementsAre(EventDragLeave));
    EXPECT_THAT(second.events, ElementsAre(EventDrop, EventDragLeave));
    // Three overs were sent but the listener is notified of two, and of one leave although both
    // targets were left.
    EXPECT_THAT(listener.notifications, ElementsAre(EventDragOver, EventDragOver, EventDrop, EventDragLeave));

    // Without a target the answer is none, even though the handler asked for firstListener, and a
    // drop there is no drop.
    EXPECT_EQ(send(Phase::Over, 3), DropEffect::none);
    EXPECT_EQ(send(Phase::Drop), DropEffect::none);
    EXPECT_THAT(listener.events, ElementsAre(EventDragLeave));

    send(Phase::Over, 1);
    // Takes first out while it is the current target. The leave that follows must not reach it, so
    // its count stays at the one event from before.
    removeFromDrag(first);
    send(Phase::Leave);
    EXPECT_EQ(first.events.size(), 1u);
}

TEST_F(Drags, OfferAnInternalPayloadToItsOwnWindowOnly) {
    open({.size = Size{400, 300}, .position = Point{200, 100}, .acceptsDrops = true});
    Recorder<Window> child;
    ASSERT_TRUE(createNativeWindow(child, {.size = Size{100, 100}, .parent = &window, .acceptsDrops = true},
                                   WindowKind::Child));
    auto payload = std::make_shared<InternalPayload>(7);
    // Watches the payload without holding it. The drag is handed the sole strong reference, so
    // this expires once the drag has let go.
    const std::weak_ptr<InternalPayload> life = payload;

    // The drag's own loop drives the hand: over the child until the drag has taken hold, then home, then let go.
    std::function<void()> hand = [&, step = 0]() mutable {
        // An over in the window itself ends the journey: the button goes up and no further step is
        // scheduled.
        if (window.count(EventDragOver) > 0) return void(display.xdotool({"mouseup", "1"}));
        ++step;
        // Steps 1 to 3 give x = 21 to 23, over the child; step 4 gives 204, over the window alone.
        // The remainder keeps x moving between 200 and 219, as a pointer at rest causes no motion
        // events.
        movePointer(impl().clientPointToScreen({(step < 4 ? 20 : 200) + step % 20, 50}));
        // By reference, so that all runs share one step counter. A copy would count for itself,
        // each run would begin at 0 again, and the hand would never leave the child.
        application().executeAfter(std::chrono::milliseconds(1), std::ref(hand));
    };
    DropEffects result = DropEffect::none;
    window.handler = [&](EventId id, void* event) {
        if (id == EventDragOver) {
            payloadAs<DragRecord>(event).target = &window;
            payloadAs<DragRecord>(event).effect = DropEffect::move;
        } else if (id == EventDrop) {
            EXPECT_EQ(currentDragDropDelegate().internalPayloadOfType(payloadAs<DragRecord>(event), 7),
                      life.lock().get());
            EXPECT_FALSE(currentDragDropDelegate().hasInternalPayloadOfType(payloadAs<DragRecord>(event), 8));
        } else if (id == EventDragFinished) {
            result = payloadAs<DragFinishedEvent>(event).result;
        }
        return true;
    };
    movePointer(impl().clientPointToScreen({300, 200}));
    display.xdotool({"mousedown", "1"});
    ASSERT_TRUE(pumpUntil([&] { return window.count(EventMouseButton) == 1; }));
    // Queued beforehand, because startInternalDragFrom returns only when the drag is over; the
    // hand runs from the loop inside that call.
    application().post(std::ref(hand));
    movePointer(impl().clientPointToScreen({10, 10}));
    currentDragDropDelegate().startInternalDragFrom(&window, std::move(payload), &window, {DropEffect::move});

    EXPECT_EQ(child.count(EventDragOver), 0);
    EXPECT_EQ(window.count(EventDrop), 1);
    EXPECT_EQ(result, DropEffect::move);
    EXPECT_TRUE(life.expired());
}

} // namespace
} // namespace QV::UIA
