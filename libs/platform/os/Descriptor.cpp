#include "platform/os/Descriptor.h"

#include <unistd.h>

namespace QV::PLATFORM {

Descriptor::~Descriptor() {
    if (number_ >= 0) close(number_);
}

} // namespace QV::PLATFORM
