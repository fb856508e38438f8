#pragma once

#include <QObject>

#include <cstdint>
#include <memory>

namespace QV::PLATFORM {

namespace X11 {
class EventFilter;
}

/// Keeps the target of a `QDrag` told where the pointer is. Qt's X11 source sends no position for a move made while
/// it waits for the target's answer to the last one, nor once that answer has come, so a pointer that stops meanwhile
/// leaves the target with an old position until it moves again. This repeats the pointer's move after such an answer.
/// Lives around the call to `QDrag::exec`. UI thread only.
class DragCatchUp final : private QObject {
public:
    DragCatchUp();
    ~DragCatchUp() override;

private:
    void onAnswer(std::uint32_t target);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void repeatMove();

    std::unique_ptr<X11::EventFilter> answers_;
    std::uint32_t answerType_ = 0;

    // What Qt's source is believed to be doing, judged by the moves it has been given.
    bool watchingMoves_ = false;
    bool awaitingAnswer_ = false;
    bool moveLeftOut_ = false;
    std::uint32_t target_ = 0;
};

} // namespace QV::PLATFORM
