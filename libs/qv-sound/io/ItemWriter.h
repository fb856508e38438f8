#pragma once

#include "sound/Result.h"
#include "sound/io/WriteContext.h"

namespace QV::SOUND {

/// Writes the item's record, with all descendants, in one forward pass. The item is not const because writing stamps
/// sound metadata, uses up chunk writers and may move children into a subtree.
Result writeItem(Item& item, GP::Stream& stream, WriteContext& context);

Result writeChildren(Item& item, GP::Stream& stream, WriteContext& context);

} // namespace QV::SOUND
