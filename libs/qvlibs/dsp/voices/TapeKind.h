#pragma once

namespace QV::DSP {

/// The machines of the Tape style.
enum class TapeKind { Studio, Warm, Worn, Hot };

} // namespace QV::DSP
