#pragma once

/// Marks the definition of a function that the audio thread spends its time in. Everything it calls is inlined, and
/// it is compiled a second time for processors with AVX2; the loader picks one. Both round alike, so the sound is the
/// same on any machine.
#if defined(__x86_64__) && defined(__OPTIMIZE__) && !defined(__clang__)
#define VANTREL_HOT_PATH [[gnu::flatten, gnu::target_clones("avx2", "default")]]
#else
#define VANTREL_HOT_PATH [[gnu::flatten]]
#endif
