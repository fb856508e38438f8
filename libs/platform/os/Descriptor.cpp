#include "platform/os/Descriptor.h"

#include <fcntl.h>
#include <unistd.h>

namespace QV::PLATFORM {

Descriptor::~Descriptor() {
    if (number_ >= 0) close(number_);
}

void withholdFromChildren(int descriptor) {
    fcntl(descriptor, F_SETFD, FD_CLOEXEC);
}

} // namespace QV::PLATFORM
