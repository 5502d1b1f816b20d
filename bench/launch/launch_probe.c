// Starts a program and reports, as one line, how long its first top-level window took to be
// mapped on the X display (the last of its maps in the first second), its resident memory one second after the start and whether any
// OpenGL or LLVM library is mapped into it. Usage: launch_probe PROGRAM [ARG...]
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static long RssKb(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (f == NULL) return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f) != NULL) {
        if (strncmp(line, "VmRSS:", 6) == 0) kb = strtol(line + 6, NULL, 10);
    }
    fclose(f);
    return kb;
}

static int MapsGl(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/maps", (int)pid);
    FILE* f = fopen(path, "r");
    if (f == NULL) return -1;
    char line[512];
    int found = 0;
    while (fgets(line, sizeof line, f) != NULL) {
        if (strstr(line, "libGL") != NULL || strstr(line, "LLVM") != NULL ||
            strstr(line, "libEGL") != NULL || strstr(line, "_dri.so") != NULL)
            found = 1;
    }
    fclose(f);
    return found;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: launch_probe PROGRAM [ARG...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (dpy == NULL) {
        fprintf(stderr, "launch_probe: no display\n");
        return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    const double start = Now();
    char t0[32];
    snprintf(t0, sizeof t0, "%.3f", start);
    setenv("PHASE_T0", t0, 1);  // for bench/launch/phase_probe.c, when preloaded
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    // A window mapped, destroyed and mapped again is a flash: the last map in the first second
    // is when the window the user keeps appears.
    double mapped = -1;
    int maps = 0;
    const int fd = ConnectionNumber(dpy);
    while (Now() - start < 1000) {
        while (XPending(dpy) > 0) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect) {
                mapped = Now() - start;
                ++maps;
            }
        }
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 2);
        if (waitpid(pid, NULL, WNOHANG) == pid) break;
    }
    const long rss = RssKb(pid);
    const int gl = MapsGl(pid);
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    printf("visible_ms %.1f maps %d rss_mb %.1f gl %d\n", mapped, maps, rss / 1024.0, gl);
    return mapped >= 0 ? 0 : 1;
}
