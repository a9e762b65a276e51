// SPDX-License-Identifier: GPL-3.0-or-later
/* A preloaded shim that gives the till the faults of a shop's disks,
 * switched on and off from outside by files in FAULTFS_CONTROL:
 *  - "full": every write to a file opened under FAULTFS_FULL_PREFIX fails
 *    with ENOSPC, as on a disk with no page free;
 *  - "hang": every open, write, rename, unlink and stat under
 *    FAULTFS_HANG_PREFIX waits until "hang" is removed, as a network share
 *    that stops answering and comes back.
 * No privileges needed (a small tmpfs cannot be mounted without them).
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

// Flags are indexed by descriptor number; a descriptor of 4096 or more is never marked, so reads
// and writes through it neither fail nor wait.
#define MAX_FDS 4096
// Set when the descriptor was opened on a path under FAULTFS_FULL_PREFIX; writes through it then
// fail while "full" is on.
static unsigned char full_fd[MAX_FDS];
// Set when opened under FAULTFS_HANG_PREFIX; reads and writes through it wait while "hang" is on.
static unsigned char hang_fd[MAX_FDS];

// Plain byte-prefix test, so prefix "/srv/a" also matches "/srv/ab/x"; a null path or an unset or
// empty variable never matches. The path is compared as given, so a relative path does not match
// an absolute prefix.
static int under(const char* path, const char* variable)
{
    const char* prefix = getenv(variable);
    return path && prefix && *prefix && strncmp(path, prefix, strlen(prefix)) == 0;
}

/* Asked of the kernel directly, so the check never comes back through this shim. */
static int switched_on(const char* name)
{
    const char* control = getenv("FAULTFS_CONTROL");
    char path[4096];
    // A control path that would not fit the buffer counts as switched off, rather than testing a
    // truncated name.
    if (!control || !*control || snprintf(path, sizeof path, "%s/%s", control, name) >= (int)sizeof path)
        return 0;
    return syscall(SYS_faccessat, AT_FDCWD, path, F_OK) == 0;
}

// Polls the switch every 50 ms and returns at once when "hang" is absent, so a caller blocks only
// while that file exists.
static void hang_while_on(void)
{
    while (switched_on("hang")) {
        struct timespec t = {0, 50 * 1000000L};
        nanosleep(&t, NULL);
    }
}

// Looks the name up in the libraries loaded after this one, which gives the real function this
// shim wraps.
static void* next(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

// Records, at open time, which prefixes the path falls under, and returns fd unchanged, including
// -1 from a failed open, which is not recorded. A new descriptor overwrites both flags, so a
// reused number never keeps an earlier file's flags.
static int track(int fd, const char* path)
{
    if (fd >= 0 && fd < MAX_FDS) {
        full_fd[fd] = (unsigned char)under(path, "FAULTFS_FULL_PREFIX");
        hang_fd[fd] = (unsigned char)under(path, "FAULTFS_HANG_PREFIX");
    }
    return fd;
}

// Bounds-checked lookup: negative or too large descriptors read as unmarked.
static int on_fd(const unsigned char* table, int fd)
{
    return fd >= 0 && fd < MAX_FDS && table[fd];
}

// The mode is read from the variable arguments only when O_CREAT or O_TMPFILE asks for one;
// otherwise 0 is passed. The wait comes before the real call, so the open itself hangs, and track
// sees the descriptor the real call returned.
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
        if (under(path, "FAULTFS_HANG_PREFIX"))                                \
            hang_while_on();                                                   \
        return track(real(path, flags, mode), path);                          \
    }
// Both names are wrapped because a caller built for large files calls open64 instead of open;
// openat and openat64 below are wrapped the same way.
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
        if (under(path, "FAULTFS_HANG_PREFIX"))                                \
            hang_while_on();                                                   \
        return track(real(dir, path, flags, mode), path);                     \
    }
OPENAT_LIKE(openat)
OPENAT_LIKE(openat64)

/* Before a write: a hung share waits; a full disk refuses. */
static int refuse_write(int fd)
{
    // The wait comes first, so a descriptor under both prefixes hangs and then, once hang is
    // removed, fails with ENOSPC if full is still on. "full" is tested at each write, not at open,
    // so switching it on also affects files already open.
    if (on_fd(hang_fd, fd))
        hang_while_on();
    if (on_fd(full_fd, fd) && switched_on("full")) {
        errno = ENOSPC;
        return 1;
    }
    return 0;
}

// Zero-byte writes skip the checks and go straight to the real call, so they neither wait nor
// fail.
ssize_t write(int fd, const void* buf, size_t n)
{
    static ssize_t (*real)(int, const void*, size_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t))next("write");
    if (n > 0 && refuse_write(fd))
        return -1;
    return real(fd, buf, n);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t offset)
{
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t, off_t))next("pwrite64");
    if (n > 0 && refuse_write(fd))
        return -1;
    return real(fd, buf, n, offset);
}

// Forwards to the pwrite64 wrapper, so both names share one set of checks.
ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset)
{
    return pwrite64(fd, buf, n, offset);
}

// Checked whenever at least one iovec entry is given, whatever their lengths.
ssize_t writev(int fd, const struct iovec* iov, int count)
{
    static ssize_t (*real)(int, const struct iovec*, int);
    if (!real)
        real = (ssize_t(*)(int, const struct iovec*, int))next("writev");
    if (count > 0 && refuse_write(fd))
        return -1;
    return real(fd, iov, count);
}

// Reads only wait; the full switch never affects them.
ssize_t read(int fd, void* buf, size_t n)
{
    static ssize_t (*real)(int, void*, size_t);
    if (!real)
        real = (ssize_t(*)(int, void*, size_t))next("read");
    if (on_fd(hang_fd, fd))
        hang_while_on();
    return real(fd, buf, n);
}

// Clears both flags before the real close, so the number starts unmarked when a later call this
// shim does not see, such as dup or socket, reuses it.
int close(int fd)
{
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))next("close");
    if (fd >= 0 && fd < MAX_FDS)
        full_fd[fd] = hang_fd[fd] = 0;
    return real(fd);
}

// Waits if either the source or the destination is under the hang prefix, so a rename into or out
// of the share hangs.
int rename(const char* from, const char* to)
{
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))next("rename");
    if (under(from, "FAULTFS_HANG_PREFIX") || under(to, "FAULTFS_HANG_PREFIX"))
        hang_while_on();
    return real(from, to);
}

int unlink(const char* path)
{
    static int (*real)(const char*);
    if (!real)
        real = (int (*)(const char*))next("unlink");
    if (under(path, "FAULTFS_HANG_PREFIX"))
        hang_while_on();
    return real(path);
}

// Status by path waits under the hang prefix, here and in statx below.
int stat(const char* path, struct stat* st)
{
    static int (*real)(const char*, struct stat*);
    if (!real)
        real = (int (*)(const char*, struct stat*))next("stat");
    if (under(path, "FAULTFS_HANG_PREFIX"))
        hang_while_on();
    return real(path, st);
}

int statx(int dir, const char* path, int flags, unsigned int mask, struct statx* st)
{
    static int (*real)(int, const char*, int, unsigned int, struct statx*);
    if (!real)
        real = (int (*)(int, const char*, int, unsigned int, struct statx*))next("statx");
    if (under(path, "FAULTFS_HANG_PREFIX"))
        hang_while_on();
    return real(dir, path, flags, mask, st);
}
