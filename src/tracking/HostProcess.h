#pragma once

namespace QV::FXF::usage_data_tracking {

/// Whether the host is the VST 3 validator rather than a program that somebody makes music with. Any thread.
bool isVst3Validator();

} // namespace QV::FXF::usage_data_tracking
