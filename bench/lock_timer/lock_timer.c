// Loaded into the program with LD_PRELOAD by the make benchmark (make_build.cpp): notes how long
// each run holds a folder's lock. flock on a folder that takes the exclusive lock starts the
// hold, closing that descriptor (or unlocking it) ends it; each hold is appended to the file
// TESSELLATRIX_LOCK_TIMES names, in nanoseconds, one a line.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

enum { kMaxDescriptor = 1024 };
static long long heldSince[kMaxDescriptor];

static long long Now(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static void Note(int fd) {
    if (fd < 0 || fd >= kMaxDescriptor || heldSince[fd] == 0) {
        return;
    }
    long long held = Now() - heldSince[fd];
    heldSince[fd] = 0;
    const char* path = getenv("TESSELLATRIX_LOCK_TIMES");
    if (path == NULL) {
        return;
    }
    int out = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0) {
        return;
    }
    char line[32];
    int length = snprintf(line, sizeof line, "%lld\n", held);
    if (write(out, line, (size_t)length) != length) {
        // The figure is lost; the run goes on.
    }
    int (*realClose)(int) = (int (*)(int))dlsym(RTLD_NEXT, "close");
    realClose(out);
}

int flock(int fd, int operation) {
    int (*realFlock)(int, int) = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    int result = realFlock(fd, operation);
    struct stat info;
    if (fd >= 0 && fd < kMaxDescriptor && result == 0 && fstat(fd, &info) == 0 &&
        S_ISDIR(info.st_mode)) {
        if (operation & LOCK_EX) {
            heldSince[fd] = Now();
        } else if (operation & LOCK_UN) {
            Note(fd);
        }
    }
    return result;
}

int close(int fd) {
    Note(fd);
    int (*realClose)(int) = (int (*)(int))dlsym(RTLD_NEXT, "close");
    return realClose(fd);
}
