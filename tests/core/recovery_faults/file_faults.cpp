/*
 * Makes a chosen file operation fail or kill the process, to show what a crash or a bad disk
 * leaves behind. The program defines its own versions of the C library's file functions, which
 * count down a plan and otherwise pass the call on. The plan is set only in a forked child, so the
 * test itself works undisturbed, and the child's exit status tells the parent whether the fault
 * was reached.
 */
#include "file_faults.h"

#include "base/errors.h"

#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace merovia::test {
namespace {

// Tells a child that reached its fault from one that finished before it, which exits with 0.
constexpr int faultWasMet = 42;

struct Plan {
    Fault fault;
    int operationsLeft;
};

std::optional<Plan> plan;

bool nextOperationFails() {
    // With operation 3 the count goes 2, 1, 0 and the third call meets the fault. Later calls go
    // below zero, where only FailFromThenOn still fails.
    if (!plan || --plan->operationsLeft > 0)
        return false;
    if (plan->fault == Fault::Kill)
        raise(SIGKILL);
    errno = EIO;
    return plan->operationsLeft == 0 || plan->fault == Fault::FailFromThenOn;
}

template <typename Result, typename... Arguments>
Result passOn(const char* name, Arguments... arguments) {
    // These functions all report failure as -1 with the reason in errno, which was set just
    // before.
    if (nextOperationFails())
        return -1;
    // RTLD_NEXT looks past the program to the next definition, the C library's. A plain call by
    // name would come back here.
    return reinterpret_cast<Result (*)(Arguments...)>(dlsym(RTLD_NEXT, name))(arguments...);
}

} // namespace

// Defined in the program, these take the place of the C library's functions for every library it has loaded.
#define INTERCEPT(Result, name, parameters, ...)                                                             \
    [[gnu::visibility("default")]] Result intercept_##name parameters __asm__(#name);                        \
    Result intercept_##name parameters {                                                                     \
        return passOn<Result>(#name, __VA_ARGS__);                                                           \
    }

// The assembler label gives each wrapper the library's symbol name, while its C++ name stays
// different and does not clash with the system headers.
INTERCEPT(int, open64, (const char* path, int flags, mode_t mode), path, flags, mode)
INTERCEPT(ssize_t, read, (int file, void* data, size_t size), file, data, size)
INTERCEPT(ssize_t, pread64, (int file, void* data, size_t size, off_t offset), file, data, size, offset)
INTERCEPT(ssize_t, write, (int file, const void* data, size_t size), file, data, size)
INTERCEPT(ssize_t, pwrite64, (int file, const void* data, size_t size, off_t offset), file, data, size,
          offset)
INTERCEPT(int, ftruncate64, (int file, off_t size), file, size)
INTERCEPT(int, fsync, (int file), file)
INTERCEPT(int, fdatasync, (int file), file)
INTERCEPT(int, rename, (const char* source, const char* target), source, target)
INTERCEPT(int, linkat, (int from, const char* source, int to, const char* target, int flags), from, source,
          to, target, flags)
INTERCEPT(int, unlink, (const char* path), path)

bool runWithFault(Fault fault, int operation, const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        plan = {fault, operation};
        try {
            work();
        } catch (const Error&) {
            // What counts is what it left on the disk.
        }
        // Leaves without running destructors or exit handlers, which in a forked copy would clean
        // up things that belong to the parent.
        _exit(plan->operationsLeft <= 0 ? faultWasMet : 0);
    }

    int status = 0;
    waitpid(child, &status, 0);
    const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    const bool wasMet = wasKilled || (WIFEXITED(status) && WEXITSTATUS(status) == faultWasMet);
    // Any other way to end, such as an abort or a stray exception, is reported as an error, not
    // taken for the planned fault.
    if (!wasMet && status != 0)
        throw StateError(QString("The process crashed at file operation %1").arg(operation));
    return wasMet;
}

} // namespace merovia::test
