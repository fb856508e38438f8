#pragma once

#include "fxf/comp/parameters/ParameterBase.h"

#include <string>
#include <type_traits>

/// The texts that host and editor show for the parameters' values. They use "." in every locale.
namespace QV::FXFDELAY::COMP {

using FormatFunction = std::remove_pointer_t<FXF::COMP::Formatter>;

FormatFunction formatLevel, formatMix, formatFeedback, formatStereoMode, formatTimeMode;
FormatFunction formatStyle, formatSaturation, formatLowCut, formatHighCut, formatQuality, formatAmount, formatSize;
FormatFunction formatModulation, formatPhaserFeedback, formatCutoff, formatFilterMode, formatResonance;
FormatFunction formatTenths, formatOnOff, formatDash, formatPlain;

/// These three depend on a second parameter (Time Mode or Sync), and so need the component.
FormatFunction formatDelayTimeParameter, formatPhaserRate, formatFilterRate;

std::string formatDelayTime(float timeMode, float value);

} // namespace QV::FXFDELAY::COMP
