/*
 * Replaces the C library's allocation, lock, semaphore and yield functions for the whole program
 * with ones that count and then do the real work. A count goes to the Hazards that the
 * thread-local pointer names, which watch() sets for the duration of the work. Threads outside a
 * watch pass straight through.
 */
#include "RealtimeWatch.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>

#include <cstddef>

namespace QV::TEST {
namespace {

// Null except inside watch(). Being per thread, it needs no lock, and calls on other threads stay
// out of the count.
thread_local Hazards* watched = nullptr;

void noteHeapCall() {
    if (watched) ++watched->heapCalls;
}

template <typename... Arguments>
int noteBlockingCall(const char* name, Arguments... arguments) {
    if (watched) ++watched->blockingCalls;
    // RTLD_NEXT finds the definition after this one, the C library's own. A plain call by name
    // would come back here and recurse without end.
    return reinterpret_cast<int (*)(Arguments...)>(dlsym(RTLD_NEXT, name))(arguments...);
}

} // namespace

Hazards watch(const std::function<void()>& work) {
    Hazards hazards;
    watched = &hazards;
    work();
    // Cleared before hazards goes out of scope. An inner watch on the same thread would end the
    // outer one's counting here.
    watched = nullptr;
    return hazards;
}

} // namespace QV::TEST

using QV::TEST::noteBlockingCall;
using QV::TEST::noteHeapCall;

#pragma GCC visibility push(default)
extern "C" {

// The C library's own entry points to its allocator. Looking these up with dlsym could recurse, as
// dlsym may itself allocate.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size) noexcept {
    noteHeapCall();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    noteHeapCall();
    return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) noexcept {
    noteHeapCall();
    return __libc_realloc(memory, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    noteHeapCall();
    return __libc_memalign(alignment, size);
}

void free(void* memory) noexcept {
    // Freeing null does nothing, so it is not a hazard.
    if (memory) noteHeapCall();
    __libc_free(memory);
}

int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept {
    // Inside an extern "C" function __func__ is the plain symbol name, just what dlsym has to look
    // up. A wrapper must therefore bear the exact name of what it replaces.
    return noteBlockingCall(__func__, mutex);
}

int pthread_rwlock_rdlock(pthread_rwlock_t* lock) noexcept {
    return noteBlockingCall(__func__, lock);
}

int pthread_rwlock_wrlock(pthread_rwlock_t* lock) noexcept {
    return noteBlockingCall(__func__, lock);
}

int sem_wait(sem_t* semaphore) {
    return noteBlockingCall(__func__, semaphore);
}

// A thread that yields in a loop waits for another just the same, and starves it when that one runs below it.
int sched_yield() noexcept {
    return noteBlockingCall(__func__);
}

} // extern "C"
#pragma GCC visibility pop
