// What LeakSanitizer overlooks, for every test program. A program that a test starts and that opens windows links
// `sanitizer_defaults` too.

#include <dlfcn.h>
#include <link.h>
#include <string_view>

#pragma GCC visibility push(default)

extern "C" {

/// A pattern matches any frame of a leak's stack, so name only libraries that never call our code: Qt's own would hide
/// every leak in a slot or an event handler.
const char* __lsan_default_suppressions() {
    return "leak:qRegisterResourceData\n" // The plug-in's resources stay registered to the end, like all its statics.
           "leak:argz_add_sep\n"          // The C library loses its copy of LOCPATH.
           "leak:_dri.so\n"               // Mesa's software renderer keeps tables for the life of the process.
           "leak:libfontconfig.so\n";     // Its configuration points to its blocks by offsets, which the checker cannot
                                          // follow.
}

const char* __lsan_default_options() {
    return "print_suppressions=0";
}

/// The sanitizer guesses the size of a loaded library's thread-local block from its address, and a wrong guess crashes
/// the leak check. The blocks are still searched, as allocations of the loader.
const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

int __interceptor_dlclose(void* library);

/// Keeps Mesa's driver loaded. Otherwise what its globals point to looks leaked, by frames that no pattern can name.
int dlclose(void* library) noexcept {
    const link_map* module = nullptr;
    const bool isDriver =
        dlinfo(library, RTLD_DI_LINKMAP, &module) == 0 && std::string_view(module->l_name).ends_with("_dri.so");
    return isDriver ? 0 : __interceptor_dlclose(library);
}

} // extern "C"

#pragma GCC visibility pop
