#pragma once

#include <QPainter>

namespace artwork {

/// The threaded collar of a toggle switch, and its bat from fully up (0) to fully down (1).
void drawLeverMount(QPainter& painter);
void drawLever(QPainter& painter, double position);

/// The travel of a level slider's cap within its frame, which is also where the meter lies.
inline constexpr QRectF faderTrack{13, 8, 54, 4};
void drawFaderCap(QPainter& painter, double value);
void drawMeterScale(QPainter& painter);

void drawLedOff(QPainter& painter);
void drawLedOn(QPainter& painter);

} // namespace artwork
