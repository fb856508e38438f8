#pragma once

namespace qv::qt {

/// Makes Qt Quick's image cache now, when it is not there yet, so that its end while the process exits is known.
/// UI thread, before any editor.
void prepareImageCache();

/// Lets go of the images that Qt Quick keeps for items yet to come, and stops the timer that would let go of them
/// later. Qt destroys that cache while the process exits, on whichever thread ends it, and a timer still running
/// there is one that only its own thread may stop. UI thread; the next editor decodes its images anew. Does nothing
/// once the exit has reached the cache.
void releaseImageCache();

} // namespace qv::qt
