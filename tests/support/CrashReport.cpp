// Every test program, and every program that a test starts, tells how it crashed: on SIGSEGV, SIGBUS, SIGABRT or
// SIGFPE it writes the stack of the crashing thread and the top frames of the others to standard error, with function
// names and, where the binary has them, files and lines. Then it dies of the same signal, so that the test's runner
// still sees a crash.
//
// Everything a handler runs is safe in a signal handler: the stacks are static, the text is made by hand and written
// with `write`, the modules are found without the loader's lock, and a symboliser started by `_Fork` and `execve`
// turns addresses into names. Where a handler was there before ours, AddressSanitizer's, ours adds the other threads
// and then hands the signal on, and the sanitizer reports the crashing thread as it always does. ThreadSanitizer runs
// our handler inside its own, and a fault handed on from there ends in its report of a nested bug: it keeps the faults
// that it handles to itself.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <string_view>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__)
#define VANTREL_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VANTREL_THREAD_SANITIZER 1
#endif
#endif

namespace {

#ifdef VANTREL_THREAD_SANITIZER
constexpr bool canHandOnToSanitizer = false;
#else
constexpr bool canHandOnToSanitizer = true;
#endif

constexpr int maxFrames = 64;
constexpr int maxOtherThreads = 255;
constexpr int topFramesOfOthers = 6;
constexpr long sampleTimeoutMs = 1000;
constexpr long symboliserTimeoutMs = 30000;
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE};

/// A thread's return addresses, the one where it stopped first.
struct Stack {
    enum State { Asked, Taking, Taken, GivenUp };

    pid_t thread = 0;
    int depth = 0;
    void* frames[maxFrames] = {};
    std::atomic<State> state = Asked;

    bool taken() const { return state.load() == Taken; }
};

Stack crashing;
Stack others[maxOtherThreads];
std::atomic<int> otherCount = 0;
struct sigaction previous[NSIG];
char symboliserOutput[1 << 20];

/// A line of the report, made without the allocator.
class Line {
public:
    Line& operator<<(std::string_view text) {
        const std::size_t count = std::min(text.size(), sizeof(text_) - length_);
        std::memcpy(text_ + length_, text.data(), count);
        length_ += count;
        return *this;
    }

    Line& operator<<(unsigned long number) { return *this << digits(number, 10); }
    Line& hex(unsigned long number) { return *this << "0x" << digits(number, 16); }
    Line& hex(const void* address) { return hex(reinterpret_cast<unsigned long>(address)); }

    /// Null-terminated, for a path.
    const char* text() {
        text_[std::min(length_, sizeof(text_) - 1)] = '\0';
        return text_;
    }

    void writeTo(int file) const {
        for (std::size_t done = 0; done < length_;) {
            const ssize_t written = ::write(file, text_ + done, length_ - done);
            if (written <= 0 && errno != EINTR) return;
            if (written > 0) done += static_cast<std::size_t>(written);
        }
    }

    void write() { (*this << "\n").writeTo(STDERR_FILENO); }

private:
    std::string_view digits(unsigned long number, unsigned base) {
        char* const end = digits_ + sizeof(digits_);
        char* first = end;
        do {
            *--first = "0123456789abcdef"[number % base];
            number /= base;
        } while (number != 0);
        return {first, static_cast<std::size_t>(end - first)};
    }

    char text_[1024] = {};
    std::size_t length_ = 0;
    char digits_[24] = {};
};

pid_t currentThread() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

long millisecondsNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

void sleepAMillisecond() {
    const timespec millisecond{0, 1000000};
    nanosleep(&millisecond, nullptr);
}

void* stoppedAt(const void* context) {
    const auto& machine = static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return reinterpret_cast<void*>(machine.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<void*>(machine.pc);
#else
    return nullptr;
#endif
}

/// The stack of the calling thread, from where the signal stopped it; the handler's own frames are left out.
void takeStack(Stack& stack, const void* context) {
    stack.depth = backtrace(stack.frames, maxFrames);
    const void* const stopped = stoppedAt(context);
    for (int frame = 0; frame < stack.depth; ++frame) {
        if (stack.frames[frame] != stopped) continue;
        std::memmove(stack.frames, stack.frames + frame, sizeof(void*) * static_cast<std::size_t>(stack.depth - frame));
        stack.depth -= frame;
        return;
    }
}

void takeOwnStackForTheReport(int, siginfo_t*, void* context) {
    const int savedErrno = errno;
    const pid_t self = currentThread();
    for (int index = 0; index < otherCount.load(); ++index) {
        Stack& stack = others[index];
        Stack::State asked = Stack::Asked;
        if (stack.thread != self || !stack.state.compare_exchange_strong(asked, Stack::Taking)) continue;
        takeStack(stack, context);
        stack.state.store(Stack::Taken);
    }
    errno = savedErrno;
}

/// Asks every other thread for its stack, and waits a while for the answers.
void sampleOtherThreads(pid_t self) {
    const int sampleSignal = SIGRTMAX - 1;
    struct sigaction sampling {};
    sampling.sa_sigaction = takeOwnStackForTheReport;
    sampling.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    sigemptyset(&sampling.sa_mask);
    if (sigaction(sampleSignal, &sampling, nullptr) != 0) return;

    const int tasks = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (tasks < 0) return;
    alignas(8) char entries[8192];
    int count = 0;
    for (long size; (size = syscall(SYS_getdents64, tasks, entries, sizeof(entries))) > 0;) {
        for (long offset = 0; offset < size;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
            offset += entry->d_reclen;
            pid_t thread = 0;
            for (const char* digit = entry->d_name; *digit >= '0' && *digit <= '9'; ++digit)
                thread = thread * 10 + (*digit - '0');
            if (thread == 0 || thread == self || count == maxOtherThreads) continue;
            others[count++].thread = thread;
        }
    }
    close(tasks);
    otherCount.store(count);

    const pid_t process = getpid();
    for (int index = 0; index < count; ++index)
        syscall(SYS_tgkill, process, others[index].thread, sampleSignal);
    for (const long deadline = millisecondsNow() + sampleTimeoutMs; millisecondsNow() < deadline;) {
        bool all = true;
        for (int index = 0; index < count; ++index)
            all = all && others[index].taken();
        if (all) break;
        sleepAMillisecond();
    }
    // A thread that answers late must not change what the report is about to print.
    for (int index = 0; index < count; ++index) {
        Stack::State asked = Stack::Asked;
        if (others[index].state.compare_exchange_strong(asked, Stack::GivenUp)) continue;
        while (others[index].state.load() == Stack::Taking)
            sleepAMillisecond();
    }
}

/// The file that holds an address, and the address within that file, without the loader's lock.
struct Place {
    const char* module = nullptr;
    unsigned long offset = 0;
};

char ownProgram[4096];

Place placeOf(const void* address) {
    dl_find_object found{};
    if (_dl_find_object(const_cast<void*>(address), &found) != 0 || found.dlfo_link_map == nullptr) return {};
    const char* module = found.dlfo_link_map->l_name;
    if (module == nullptr || *module == '\0') module = ownProgram;
    return {module, reinterpret_cast<unsigned long>(address) - found.dlfo_link_map->l_addr};
}

/// A return address lies after its call; the call is what the line should show.
const void* callOf(const Stack& stack, int frame) {
    return static_cast<const char*>(stack.frames[frame]) - (frame == 0 ? 0 : 1);
}

int depthShown(const Stack& stack) {
    return &stack == &crashing || stack.depth < topFramesOfOthers ? stack.depth : topFramesOfOthers;
}

void writeRequests(int into, const Stack& stack) {
    for (int frame = 0; frame < depthShown(stack); ++frame) {
        const Place place = placeOf(callOf(stack, frame));
        if (place.module == nullptr) continue;
        Line request;
        (request << "\"" << place.module << "\" ").hex(place.offset) << "\n";
        request.writeTo(into);
    }
}

/// Runs the symboliser over the frames that lie in a module, and answers the length of what it wrote.
std::size_t symbolise(bool withCrashingThread, int otherThreads) {
#ifdef VANTREL_SYMBOLISER
    if (access(VANTREL_SYMBOLISER, X_OK) != 0) return 0;
    const int requests = static_cast<int>(syscall(SYS_memfd_create, "frames", MFD_CLOEXEC));
    int answers[2] = {-1, -1};
    if (requests < 0 || pipe2(answers, O_CLOEXEC) != 0) return 0;
    if (withCrashingThread) writeRequests(requests, crashing);
    for (int index = 0; index < otherThreads; ++index)
        if (others[index].taken()) writeRequests(requests, others[index]);
    lseek(requests, 0, SEEK_SET);

    const pid_t symboliser = _Fork();
    if (symboliser == 0) {
        dup2(requests, STDIN_FILENO);
        dup2(answers[1], STDOUT_FILENO);
        const char* const arguments[] = {VANTREL_SYMBOLISER, "--pretty-print", "--inlines", "--demangle", nullptr};
        execve(VANTREL_SYMBOLISER, const_cast<char* const*>(arguments), environ);
        _exit(127);
    }
    close(requests);
    close(answers[1]);
    std::size_t length = 0;
    for (const long deadline = millisecondsNow() + symboliserTimeoutMs;
         symboliser > 0 && length < sizeof(symboliserOutput);) {
        pollfd ready{answers[0], POLLIN, 0};
        const long left = deadline - millisecondsNow();
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) == 0) break;
        const ssize_t read = ::read(answers[0], symboliserOutput + length, sizeof(symboliserOutput) - length);
        if (read == 0 || (read < 0 && errno != EINTR)) break;
        if (read > 0) length += static_cast<std::size_t>(read);
    }
    close(answers[0]);
    if (symboliser > 0) {
        kill(symboliser, SIGKILL);
        waitpid(symboliser, nullptr, 0);
    }
    return length;
#else
    (void)withCrashingThread;
    (void)otherThreads;
    return 0;
#endif
}

/// The symboliser's answers, one for each frame that lies in a module, each ending in an empty line.
class Answers {
public:
    explicit Answers(std::size_t length) : rest_(symboliserOutput, length) {}

    std::string_view next() {
        const std::size_t end = rest_.find("\n\n");
        if (end == std::string_view::npos) return rest_ = {}, std::string_view();
        const std::string_view answer = rest_.substr(0, end);
        rest_.remove_prefix(end + 2);
        return answer;
    }

private:
    std::string_view rest_;
};

std::string_view withoutUnknownPlace(std::string_view answer) {
    constexpr std::string_view unknown = " at ??:0:0";
    return answer.ends_with(unknown) ? answer.substr(0, answer.size() - unknown.size()) : answer;
}

void writeStack(const Stack& stack, Answers& answers) {
    for (int frame = 0; frame < depthShown(stack); ++frame) {
        const Place place = placeOf(callOf(stack, frame));
        std::string_view answer = place.module ? answers.next() : std::string_view();
        Line out;
        out << "  #" << static_cast<unsigned long>(frame) << " ";
        out.hex(reinterpret_cast<unsigned long>(stack.frames[frame]));
        // An inlined call comes first, then each caller that it was inlined into, on a line of its own.
        const std::size_t firstEnd = answer.find('\n');
        const std::string_view function = withoutUnknownPlace(answer.substr(0, firstEnd));
        if (!function.empty() && !function.starts_with("??")) out << " in " << function;
        if (place.module) {
            out << " (" << place.module << "+";
            out.hex(place.offset) << ")";
        }
        out.write();
        for (answer = firstEnd == std::string_view::npos ? std::string_view() : answer.substr(firstEnd + 1);
             !answer.empty();) {
            const std::size_t end = answer.find('\n');
            Line inlined;
            inlined << "     " << withoutUnknownPlace(answer.substr(0, end));
            inlined.write();
            answer = end == std::string_view::npos ? std::string_view() : answer.substr(end + 1);
        }
    }
}

std::string_view nameOf(int signal) {
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    default: return "a signal";
    }
}

void writeThreadName(Line& out, pid_t thread) {
    Line path;
    path << "/proc/self/task/" << static_cast<unsigned long>(thread) << "/comm";
    char name[32] = {};
    const int file = open(path.text(), O_RDONLY | O_CLOEXEC);
    const ssize_t length = file < 0 ? 0 : read(file, name, sizeof(name) - 1);
    if (file >= 0) close(file);
    out << "thread " << static_cast<unsigned long>(thread);
    if (length > 1) out << " \"" << std::string_view(name, static_cast<std::size_t>(length - 1)) << "\"";
}

void dieOf(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // A fault comes back when the handler returns; a signal that was sent must be sent again.
    syscall(SYS_tgkill, getpid(), currentThread(), signal);
}

bool hasHandler(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) != 0 || (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
}

void report(int signal, siginfo_t* info, void* context) {
    static std::atomic<pid_t> reporter = 0;
    const pid_t self = currentThread();
    pid_t first = 0;
    if (!reporter.compare_exchange_strong(first, self)) {
        // A crash while reporting ends the process; one in another thread waits for the first report to do so.
        if (first == self) return dieOf(signal);
        for (;;)
            pause();
    }
    const bool handedOn = hasHandler(previous[signal]);

    crashing.thread = self;
    takeStack(crashing, context);
    Line header;
    header << "\n*** " << nameOf(signal);
    if (info->si_code <= 0) {
        if (info->si_pid != getpid()) header << " sent by process " << static_cast<unsigned long>(info->si_pid);
    } else {
        header << " at address ";
        header.hex(info->si_addr);
    }
    header << " in ";
    writeThreadName(header, self);
    header << " of process " << static_cast<unsigned long>(getpid()) << ":";
    header.write();

    sampleOtherThreads(self);
    const int otherThreads = otherCount.load();
    Answers answers(symbolise(!handedOn, otherThreads));
    if (handedOn) {
        (Line() << "  (its stack follows from the handler that was there before)").write();
    } else {
        writeStack(crashing, answers);
    }
    for (int index = 0; index < otherThreads; ++index) {
        Line title;
        title << "*** The top of ";
        writeThreadName(title, others[index].thread);
        title << (others[index].taken() ? ":" : ", which blocks signals or did not answer in time");
        title.write();
        if (others[index].taken()) writeStack(others[index], answers);
    }
    (Line() << "***").write();

    if (handedOn) {
        sigaction(signal, &previous[signal], nullptr);
        if ((previous[signal].sa_flags & SA_SIGINFO) != 0) return previous[signal].sa_sigaction(signal, info, context);
        return previous[signal].sa_handler(signal);
    }
    dieOf(signal);
}

/// A stack for the handler where the main thread's own has overflowed, unless a sanitizer has given it one.
void giveTheHandlerAStack() {
    static char alternate[1 << 16];
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
    stack_t ours{};
    ours.ss_sp = alternate;
    ours.ss_size = sizeof(alternate);
    sigaltstack(&ours, nullptr);
}

const bool installed = [] {
    // The first call loads the unwinder, which a signal handler could not.
    void* frame = nullptr;
    backtrace(&frame, 1);
    const ssize_t length = readlink("/proc/self/exe", ownProgram, sizeof(ownProgram) - 1);
    if (length > 0) ownProgram[length] = '\0';
    giveTheHandlerAStack();

    struct sigaction ours {};
    ours.sa_sigaction = report;
    ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&ours.sa_mask);
    for (const int signal : crashSignals) {
        sigaction(signal, nullptr, &previous[signal]);
        if (canHandOnToSanitizer || !hasHandler(previous[signal])) sigaction(signal, &ours, nullptr);
    }
    return true;
}();

} // namespace
