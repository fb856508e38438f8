#include "platform/os/FloatingPointUnit.h"

#include <fpu_control.h>
#include <xmmintrin.h>

namespace QV::PLATFORM {

void disableTrapsAndDenormals() {
    // Clearing comes first: loading the control word would deliver a pending x87 exception.
    asm volatile("fnclex");

    constexpr unsigned x87ExceptionMasks = 0x003F;
    constexpr unsigned x87RoundingControl = 0x0C00;
    fpu_control_t control = 0;
    _FPU_GETCW(control);
    control = static_cast<fpu_control_t>((control | x87ExceptionMasks) & ~x87RoundingControl);
    _FPU_SETCW(control);

    constexpr unsigned denormalsAreZero = 0x0040;
    _mm_setcsr(_MM_FLUSH_ZERO_ON | _MM_ROUND_NEAREST | _MM_MASK_MASK | denormalsAreZero);
}

} // namespace QV::PLATFORM
