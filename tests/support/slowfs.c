// SPDX-License-Identifier: GPL-3.0-or-later
/* A preloaded shim that makes one folder answer slowly, like a network
 * share: every open, stat, rename, unlink, read and write of a path under
 * SLOWFS_PREFIX waits SLOWFS_DELAY_MS first (SLOWFS_HANG=1: for ever).
 * Used to try the till against a slow or hung shared folder:
 *   LD_PRELOAD=libslowfs.so SLOWFS_PREFIX=/mnt/share SLOWFS_DELAY_MS=3000 ./kasapro
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

// Descriptors at or above this limit are never flagged, so their reads and writes go at full
// speed.
#define MAX_FDS 4096
// One flag per descriptor: 1 when it was opened on a path under the prefix. It is set by the open
// wrappers and cleared by close.
static unsigned char slow_fd[MAX_FDS];

// The prefix is read from the environment on each call, so a test can change it while running.
// When it is unset or empty, nothing is slowed. The test is a plain string prefix, so "/mnt/share"
// also matches "/mnt/shared".
static int under_prefix(const char* path)
{
    const char* prefix = getenv("SLOWFS_PREFIX");
    return path && prefix && *prefix && strncmp(path, prefix, strlen(prefix)) == 0;
}

// Only a value whose first character is '1' turns the hang on.
static int hanging(void)
{
    const char* hang = getenv("SLOWFS_HANG");
    return hang && *hang == '1';
}

/* A hang lasts until SLOWFS_HANG is no longer "1" (a test can end it). */
static void wait_a_while(void)
{
    // Defaults to 1000 ms when unset. For 1500 the timespec is {1 s, 500000000 ns}; text that atol
    // cannot read gives 0, a zero pause.
    const char* ms = getenv("SLOWFS_DELAY_MS");
    long delay = ms ? atol(ms) : 1000;
    // Always sleeps once, then keeps sleeping one delay at a time for as long as SLOWFS_HANG stays
    // "1".
    do {
        struct timespec t = {delay / 1000, (delay % 1000) * 1000000L};
        nanosleep(&t, NULL);
    } while (hanging());
}

// Finds the next definition of `name` after this library, the libc function each wrapper forwards
// to.
static void* next(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

// Records whether the new descriptor is slow and passes the result through unchanged. A failed
// open (-1) is not recorded. A reused descriptor number simply gets the flag of its new path.
static int track(int fd, const char* path)
{
    if (fd >= 0 && fd < MAX_FDS)
        slow_fd[fd] = (unsigned char)under_prefix(path);
    return fd;
}

// The mode is read from the variable arguments only when O_CREAT or O_TMPFILE calls for one;
// otherwise 0 is passed on. The real function is looked up once and kept in a static. The wait
// comes before the real call, so even a failing open of a path under the prefix is slowed. For the
// openat forms only the path string is tested, so a relative path never matches an absolute
// prefix.
#define OPEN_LIKE(name)                                                        \
    int name(const char* path, int flags, ...)                                 \
    {                                                                          \
        static int (*real)(const char*, int, ...);                            \
        mode_t mode = 0;                                                       \
        if (!real)                                                             \
            real = (int (*)(const char*, int, ...))next(#name);                \
        if (flags & (O_CREAT | O_TMPFILE)) {                                   \
            va_list ap;                                                        \
            va_start(ap, flags);                                               \
            mode = (mode_t)va_arg(ap, int);                                    \
            va_end(ap);                                                        \
        }                                                                      \
        if (under_prefix(path))                                                \
            wait_a_while();                                                    \
        return track(real(path, flags, mode), path);                          \
    }
// Both the plain and the 64-bit names are wrapped, since a program may be built to call either.
OPEN_LIKE(open)
OPEN_LIKE(open64)

#define OPENAT_LIKE(name)                                                      \
    int name(int dir, const char* path, int flags, ...)                        \
    {                                                                          \
        static int (*real)(int, const char*, int, ...);                       \
        mode_t mode = 0;                                                       \
        if (!real)                                                             \
            real = (int (*)(int, const char*, int, ...))next(#name);           \
        if (flags & (O_CREAT | O_TMPFILE)) {                                   \
            va_list ap;                                                        \
            va_start(ap, flags);                                               \
            mode = (mode_t)va_arg(ap, int);                                    \
            va_end(ap);                                                        \
        }                                                                      \
        if (under_prefix(path))                                                \
            wait_a_while();                                                    \
        return track(real(dir, path, flags, mode), path);                     \
    }
OPENAT_LIKE(openat)
OPENAT_LIKE(openat64)

ssize_t read(int fd, void* buf, size_t n)
{
    static ssize_t (*real)(int, void*, size_t);
    if (!real)
        real = (ssize_t(*)(int, void*, size_t))next("read");
    // Only descriptors flagged at open time wait, so pipes, sockets and files elsewhere pass
    // straight through.
    if (fd >= 0 && fd < MAX_FDS && slow_fd[fd])
        wait_a_while();
    return real(fd, buf, n);
}

// Writes follow the same rule as reads: a pause only on a descriptor flagged at open.
ssize_t write(int fd, const void* buf, size_t n)
{
    static ssize_t (*real)(int, const void*, size_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t))next("write");
    if (fd >= 0 && fd < MAX_FDS && slow_fd[fd])
        wait_a_while();
    return real(fd, buf, n);
}

int close(int fd)
{
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))next("close");
    // The flag is cleared before the real close, so a later open that reuses the number starts
    // unflagged unless its own path is under the prefix.
    if (fd >= 0 && fd < MAX_FDS)
        slow_fd[fd] = 0;
    return real(fd);
}

int rename(const char* from, const char* to)
{
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))next("rename");
    // Slowed if either name is under the prefix, so moving a file into or out of the folder waits
    // too.
    if (under_prefix(from) || under_prefix(to))
        wait_a_while();
    return real(from, to);
}

int unlink(const char* path)
{
    static int (*real)(const char*);
    if (!real)
        real = (int (*)(const char*))next("unlink");
    if (under_prefix(path))
        wait_a_while();
    return real(path);
}

// Paths are tested before the real call, as the open wrappers do.
int stat(const char* path, struct stat* st)
{
    static int (*real)(const char*, struct stat*);
    if (!real)
        real = (int (*)(const char*, struct stat*))next("stat");
    if (under_prefix(path))
        wait_a_while();
    return real(path, st);
}

// Only the path string is tested; the dir descriptor and flags go through untouched.
int statx(int dir, const char* path, int flags, unsigned int mask, struct statx* st)
{
    static int (*real)(int, const char*, int, unsigned int, struct statx*);
    if (!real)
        real = (int (*)(int, const char*, int, unsigned int, struct statx*))next("statx");
    if (under_prefix(path))
        wait_a_while();
    return real(dir, path, flags, mask, st);
}
