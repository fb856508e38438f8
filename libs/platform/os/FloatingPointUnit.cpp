#include "platform/os/FloatingPointUnit.h"

#include <fpu_control.h>
#include <xmmintrin.h>

namespace QV::PLATFORM {
namespace {

constexpr unsigned x87Exceptions = 0x003F;
constexpr unsigned x87RoundingControl = 0x0C00;
/// Both bits set: 64-bit mantissas, so that what the x87 computes does not depend on what the host chose.
constexpr unsigned x87PrecisionControl = 0x0300;

/// All exceptions masked, rounding to nearest, extended precision.
constexpr unsigned x87Wanted = x87Exceptions | x87PrecisionControl;
constexpr unsigned x87Decided = x87Exceptions | x87RoundingControl | x87PrecisionControl;

fpu_control_t x87Control() {
    fpu_control_t control = 0;
    _FPU_GETCW(control);
    return control;
}

/// Nearly always true, as 64-bit code computes with SSE. Worth asking: storing the x87 state costs as much as several
/// frames of sound.
bool x87NeedsNoChange() {
    unsigned short status = 0;
    asm volatile("fnstsw %0" : "=a"(status));
    return (status & x87Exceptions) == 0 && (x87Control() & x87Decided) == x87Wanted;
}

} // namespace

void disableTrapsAndDenormals() {
    if (!x87NeedsNoChange()) {
        // Clearing comes first: loading the control word would deliver a pending x87 exception.
        asm volatile("fnclex");
        const auto control = static_cast<fpu_control_t>((x87Control() & ~x87Decided) | x87Wanted);
        _FPU_SETCW(control);
    }

    constexpr unsigned denormalsAreZero = 0x0040;
    _mm_setcsr(_MM_FLUSH_ZERO_ON | _MM_ROUND_NEAREST | _MM_MASK_MASK | denormalsAreZero);
}

FloatingPointEnvironmentGuard::FloatingPointEnvironmentGuard() : sseState_(_mm_getcsr()) {
    if (!x87NeedsNoChange()) std::fegetenv(&whole_.emplace());
}

FloatingPointEnvironmentGuard::~FloatingPointEnvironmentGuard() {
    if (whole_) std::fesetenv(&*whole_);
    _mm_setcsr(sseState_);
}

} // namespace QV::PLATFORM
