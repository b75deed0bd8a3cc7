// Preloaded into orvane-cli by the fault-injection tests: counts the calls that change files
// (write, pwrite, rename, fsync, syncfs, ftruncate, fallocate) and, at the N-th, either fails it or
// kills the process. ORVANE_FAULT_AT=N, ORVANE_FAULT_MODE=fail|kill, ORVANE_FAULT_ERRNO (a
// number, default ENOSPC), ORVANE_FAULT_MARK=path (touched when the fault is injected).
// A killed write first writes half its bytes, as a torn write would.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

// Each wrapped call asks next_call, which adds to this one counter and answers with the fault to
// inject or none; the wrapper then carries out that answer or passes the call on to the C library.
// The counter is shared by all the wrapped names, so N follows the order of the calls in the
// process, whatever their kind. With ORVANE_FAULT_AT=3, a write, a pwrite and an fsync mean that
// the fsync is hit. Later calls pass again, as the counter has moved beyond N.
static long calls;

enum action { PASS, FAIL, KILL };

static enum action next_call(void)
{
    const char* at = getenv("ORVANE_FAULT_AT");
    if (!at)
        return PASS;
    // Calls are counted only while ORVANE_FAULT_AT is set. Text that is no number reads as 0,
    // which the count, starting at 1, does not meet, so no fault is injected.
    if (++calls != atol(at))
        return PASS;
    // The mark is made before the fault, since nothing more runs after a kill. open is not wrapped
    // here, so making the mark is not counted.
    const char* mark = getenv("ORVANE_FAULT_MARK");
    if (mark) {
        int fd = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            close(fd);
    }
    const char* mode = getenv("ORVANE_FAULT_MODE");
    if (mode && strcmp(mode, "kill") == 0)
        return KILL;
    const char* code = getenv("ORVANE_FAULT_ERRNO");
    // errno is set last because opening the mark may change it.
    errno = code ? atoi(code) : ENOSPC;
    return FAIL;
}

// RTLD_NEXT looks for the name in the libraries that come after this one; a plain call would come
// back to the wrapper and recurse. The static local keeps the result for later calls.
#define REAL(name)                                                                                \
    static decltype(&::name) real_##name = nullptr;                                               \
    if (!real_##name)                                                                             \
    real_##name = reinterpret_cast<decltype(&::name)>(dlsym(RTLD_NEXT, #name))

template <class Real>
static ssize_t do_pwrite(Real real, int fd,
                         const void* buf, size_t count, off_t offset)
{
    enum action a = next_call();
    if (a == FAIL)
        return -1;
    if (a == KILL) {
        if (count > 1)
            real(fd, buf, count / 2, offset);
        raise(SIGKILL);
    }
    return real(fd, buf, count, offset);
}

extern "C" {

ssize_t write(int fd, const void* buf, size_t count)
{
    REAL(write);
    enum action a = next_call();
    if (a == FAIL)
        return -1;
    if (a == KILL) {
        // A count of 5 leaves 2 bytes behind; a count of 1 leaves none, as half of it rounds down
        // to 0.
        if (count > 1)
            real_write(fd, buf, count / 2);
        raise(SIGKILL);
    }
    return real_write(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset)
{
    REAL(pwrite);
    return do_pwrite(real_pwrite, fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset)
{
    REAL(pwrite64);
    return do_pwrite(real_pwrite64, fd, buf, count, offset);
}

// params and args come in parentheses, so that their commas stay within one macro argument. On a
// kill the real function is not called at all.
#define SIMPLE(name, ret, params, args)                                                           \
    ret name params                                                                               \
    {                                                                                             \
        REAL(name);                                                                \
        enum action act = next_call();                                                            \
        if (act == FAIL)                                                                          \
            return -1;                                                                            \
        if (act == KILL)                                                                          \
            raise(SIGKILL);                                                                       \
        return real_##name args;                                                                  \
    }

SIMPLE(rename, int, (const char* from, const char* to), (from, to))
SIMPLE(renameat, int, (int d1, const char* from, int d2, const char* to), (d1, from, d2, to))
SIMPLE(fsync, int, (int fd), (fd))
SIMPLE(syncfs, int, (int fd), (fd))
SIMPLE(fdatasync, int, (int fd), (fd))
SIMPLE(ftruncate, int, (int fd, off_t length), (fd, length))
SIMPLE(ftruncate64, int, (int fd, off_t length), (fd, length))
SIMPLE(fallocate, int, (int fd, int mode, off_t offset, off_t length), (fd, mode, offset, length))
SIMPLE(fallocate64, int, (int fd, int mode, off_t offset, off_t length),
       (fd, mode, offset, length))

} // extern "C"
