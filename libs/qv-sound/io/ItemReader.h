#pragma once

#include "sound/Result.h"
#include "sound/io/FrameHeader.h"
#include "sound/io/ReadContext.h"

namespace QV::SOUND {

/// Reads one record, with its descendants, into an existing item. The item's class is not compared with the stored
/// one. After a failure the item keeps the fields read so far, but no partly read child.
Result readItem(Item& item, GP::Stream& stream, ReadContext& context);

/// Replaces the item's children by those of the children block. Of two children with the same key the first stays.
Result readChildren(Item& item, GP::Stream& stream, ReadContext& context);

/// Looks ahead at the frame headers of the record at the stream's position. The chain is empty after a wrong tag, and
/// lacks the header of `Item` when the data ends before it or `maxFrameChainLength` is reached.
FrameChain readItemHeader(GP::Stream& stream);

/// Loads the item if it is a placeholder that the filter accepts, and likewise `levels` levels of descendants.
/// The stream must hold the bytes that the context's deferred items were recorded from.
Result loadDeferredItem(Item& item, GP::Stream& stream, ReadContext& context, std::uint32_t levels);

} // namespace QV::SOUND
