#pragma once

namespace qv::qt {

/// The largest number of samples a pixel, up to `wanted`, that the scene graph's windows are offered. A window that
/// asks for more gets less and a warning each time it is shown. The driver is asked once a process. UI thread.
int offeredSamples(int wanted);

} // namespace qv::qt
