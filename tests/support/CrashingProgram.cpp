// A program that crashes as it is told, while a second thread waits in a function of its own.
// Usage: crashing_program SIGNAL-NUMBER

#include <atomic>
#include <cstdlib>
#include <poll.h>
#include <string_view>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace {

int pipeEnds[2];
std::atomic<bool> waiting = false;

[[gnu::noinline]] void waitForeverInTheOtherThread() {
    waiting = true;
    pollfd never{pipeEnds[0], POLLIN, 0};
    for (;;)
        poll(&never, 1, -1);
}

[[gnu::noinline]] void crashBySigsegv() {
    // Not null, which the undefined-behaviour checks would catch before the processor does.
    volatile int* volatile unmapped = reinterpret_cast<int*>(16);
    *unmapped = 1;
}

[[gnu::noinline]] void crashBySigbus() {
    const int empty = memfd_create("empty", 0);
    const auto* beyondItsEnd = static_cast<const volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, empty, 0));
    (void)*beyondItsEnd;
}

[[gnu::noinline]] void crashBySigabrt() {
    std::abort();
}

[[gnu::noinline]] __attribute__((no_sanitize("undefined"))) void crashBySigfpe() {
    volatile int one = 1;
    volatile int zero = 0;
    volatile int quotient = one / zero;
    (void)quotient;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || pipe(pipeEnds) != 0) return 2;
    std::thread(waitForeverInTheOtherThread).detach();
    while (!waiting)
        std::this_thread::yield();

    const std::string_view signal = argv[1];
    if (signal == "SIGSEGV") crashBySigsegv();
    if (signal == "SIGBUS") crashBySigbus();
    if (signal == "SIGABRT") crashBySigabrt();
    if (signal == "SIGFPE") crashBySigfpe();
    return 1;
}
