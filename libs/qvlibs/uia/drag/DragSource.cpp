/*
 * Runs a drag from start to finish inside one blocking call. `startDrag` fills the shared drag
 * state, both transports go through Qt's drag loop in `runDrag`, and `finish` empties the state
 * again. The native path also keeps its blocks in the state, where this process's own windows find
 * them, and announces a result. That must happen before `finish`, which forgets the source.
 */
#include "uia/drag/DragSource.h"

#include "platform/desktop/GuiApplication.h"
#include "platform/desktop/input/DragCatchUp.h"
#include "platform/desktop/input/InputHook.h"
#include "uia/drag/DirectDataObject.h"
#include "uia/drag/DragState.h"

#include <QBitmap>
#include <QDrag>
#include <QGuiApplication>

namespace QV::UIA {

using DETAIL::dragState;

namespace {

/// On the native path this colour of an image without alpha is transparent.
constexpr QRgb colourKey = qRgb(0xC0, 0xC0, 0xC0);

QPixmap pixmapOf(const Picture& picture) {
    return QPixmap::fromImage(picture.hasAlpha() ? picture.image().copy() : picture.opaqueImage(),
                              Qt::NoFormatConversion);
}

struct DragOutcome {
    DropEffects effect = DropEffect::none;
    bool cancelled = false;
};

DragOutcome runDrag(std::unique_ptr<QMimeData> data, DropEffects allowedEffects, const QPixmap& image, Point hotSpot) {
    // With no display the effect stays `none`, which the native path reports as `notDropped`.
    if (!PLATFORM::GuiApplication::hasDisplay()) return {};

    // Our windows take the keys addressed to them before Qt sees them, and Qt would end the drag on Escape.
    DragOutcome outcome;
    // Press and release of Escape are both answered with true, but a key held down cancels only
    // once. The lambda writes to `outcome`, which therefore has to be declared before the hook.
    const PLATFORM::InputHook escapeWatcher([&outcome](const PLATFORM::KeyMessage& key) {
        if (key.name != PLATFORM::NamedKey::Escape) return false;
        if (key.isDown && !std::exchange(outcome.cancelled, true)) QDrag::cancel();
        return true;
    });

    // Another process asks for the data after `exec` has returned. Qt deletes the drag when that is over.
    auto* drag = new QDrag(qGuiApp);
    // The drag takes ownership of the data.
    drag->setMimeData(data.release());
    drag->setPixmap(image);
    drag->setHotSpot({hotSpot.x, hotSpot.y});
    const auto actions = Qt::DropActions::fromInt(allowedEffects & DropEffect::any);
    const PLATFORM::DragCatchUp catchUp;
    // The effects have the same bits as Qt's copy, move and link actions (1, 2 and 4). The mask
    // removes the rest: `Qt::TargetMoveAction`, 0x8002, becomes `move`, 2.
    outcome.effect = drag->exec(actions) & DropEffect::any;
    return outcome;
}

void runQtDrag(const ClipBoardFormat& format, const DragOptions& options) {
    runDrag(format.toMimeData(), options.allowedEffects, options.image ? pixmapOf(options.image->picture) : QPixmap(),
            {});
}

DropEffects runNativeDrag(const ClipBoardFormat& format, const DragOptions& options) {
    const auto dataObject = std::make_shared<DETAIL::DirectDataObject>();
    dataObject->setData(format.handle(Transport::Native), format.writeGlobal());
    // Must be in place before the drag runs, as `handleDragMessage` looks here to tell our own
    // native drag from others.
    dragState().dataObject = dataObject;
    auto offer = std::make_unique<QMimeData>();
    dataObject->addToMimeData(*offer);

    QPixmap image = options.image ? pixmapOf(options.image->picture) : QPixmap();
    // Without an image the pixmap is null, so the first test also guards the pointer in the
    // second.
    if (!image.isNull() && !options.image->picture.hasAlpha()) image.setMask(image.createMaskFromColor(colourKey));

    const auto [effect, cancelled] =
        runDrag(std::move(offer), options.allowedEffects, image, options.image ? options.image->hotSpot : Point{});
    // Asked first, because a cancelled drag has no effect either and would pass for one that was
    // not dropped.
    if (cancelled) return DropEffect::cancelled;
    return effect == DropEffect::none ? DropEffect::notDropped : effect;
}

void announceResult(DropEffects result) {
    DETAIL::DragState& state = dragState();
    // The source is null if none was given, or if `removeFromDrag` struck it out during the drag.
    if (DragFinishedEvent event{result}; state.dragSource) {
        state.dragSource->sendEvent(EventDragFinished, &event);
        state.notifyListeners(EventDragFinished, &event);
    }
    state.listeners.clear();
}

// The state is empty by the time the callback runs, so a drag started there is not wiped
// afterwards. The local `payload` keeps the old object alive until the callback has returned.
void finish() {
    DETAIL::DragState& state = dragState();
    state.dragActive = false;
    state.dragSource = nullptr;
    state.dataObject.reset();

    // Taken out first, as the callback may start the next drag.
    const auto payload = std::exchange(state.currentPayload, nullptr);
    state.sourceWindow = nullptr;
    if (const auto onFinished = std::exchange(state.onDragFinished, nullptr)) onFinished();
}

} // namespace

// The payload and window of an internal format are already in the state, put there by its
// constructor; only the rest is set here.
void startDrag(const ClipBoardFormat& format, DragOptions options, EventTarget* source) {
    DETAIL::DragState& state = dragState();
    state.dragSource = source;
    state.onDragFinished = std::move(options.onFinished);
    state.dragActive = true;
    if (currentTransport() == Transport::Qt) {
        runQtDrag(format, options);
    } else {
        announceResult(runNativeDrag(format, options));
    }
    finish();
}

} // namespace QV::UIA
