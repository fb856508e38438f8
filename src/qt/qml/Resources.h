#pragma once

namespace QV::FXF {

/// Registers ":/AudioComponentsCommon" and ":/ColorSchemes". Calling it again does no harm.
void initSharedControlResources();

/// Registers ":/FXFCommon": the frame, header, dialogs and fonts of every editor. Calling it again does no harm.
void initCommonResources();

} // namespace QV::FXF
