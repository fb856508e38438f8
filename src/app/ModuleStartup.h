#pragma once

/// Counts the instances in the process. The first starts the Qt application and the module; the last stops them.
/// UI thread.
namespace QV::FXF::APP::ModuleStartup {

/// After false or an exception nothing is counted and nothing is left running.
bool startup();
void shutdown();

} // namespace QV::FXF::APP::ModuleStartup
