// What ThreadSanitizer is told, for every test program.

#pragma GCC visibility push(default)

extern "C" {

/// The sanitizer guesses the size of a loaded library's thread-local block from its address, and now and then a
/// wrong guess has it reset the shadow of most of the address space, which it cannot map. The blocks come from the
/// intercepted allocator, so their shadow is fresh anyway.
const char* __tsan_default_options() {
    return "intercept_tls_get_addr=0";
}

} // extern "C"

#pragma GCC visibility pop
