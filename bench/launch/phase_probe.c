// Preloaded into the program by launch.sh --phases: notes when the start-up's library-level
// phases begin and end (loading and relocating the libraries, SDL_Init, the window, FcInit, the
// first face, the first present) and writes them as one line to $PHASE_LOG when the first picture
// has been handed to the X server. Times are milliseconds since $PHASE_T0 (CLOCK_MONOTONIC, ms),
// which the probe sets just before it starts the program. The in-process phases (registry,
// content, layout and paint) are measured by bench-start_up instead.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double gT0 = -1;

static double Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6 - gT0;
}

static void* Next(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == NULL) {
        fprintf(stderr, "phase_probe: no %s\n", name);
        abort();
    }
    return f;
}

enum { kLoaded, kSdlInit0, kSdlInit1, kWindow0, kWindow1, kFcInit0, kFcInit1, kFace0, kFace1,
       kShow, kPresent0, kPresent1, kCount };
static double gAt[kCount];

__attribute__((constructor)) static void Start(void) {
    const char* t0 = getenv("PHASE_T0");
    gT0 = t0 != NULL ? atof(t0) : 0;
    for (int i = 0; i < kCount; ++i) gAt[i] = -1;
    gAt[kLoaded] = Now();
}

static void Report(void) {
    const char* path = getenv("PHASE_LOG");
    FILE* f = path != NULL ? fopen(path, "a") : stderr;
    if (f == NULL) return;
    fprintf(f,
            "libraries_ms %.2f sdl_init_ms %.2f window_ms %.2f fc_init_ms %.2f first_face_ms %.2f "
            "program_ms %.2f present_ms %.2f first_present_at_ms %.2f\n",
            gAt[kLoaded], gAt[kSdlInit1] - gAt[kSdlInit0], gAt[kWindow1] - gAt[kWindow0],
            gAt[kFcInit1] - gAt[kFcInit0], gAt[kFace1] - gAt[kFace0],
            // from the window to the first present, less the font phases inside it
            gAt[kPresent0] - gAt[kWindow1] - (gAt[kFcInit1] - gAt[kFcInit0]) -
                (gAt[kFace1] - gAt[kFace0]),
            gAt[kPresent1] - gAt[kPresent0], gAt[kPresent1]);
    if (f != stderr) fclose(f);
}

// The phases are the first call of each; later calls pass straight through.
#define TIMED(begin, end, call)            \
    do {                                   \
        const int first = gAt[begin] < 0;  \
        if (first) gAt[begin] = Now();     \
        call;                              \
        if (first) gAt[end] = Now();       \
    } while (0)

int SDL_Init(unsigned flags) {
    static int (*real)(unsigned);
    if (real == NULL) real = (int (*)(unsigned))Next("SDL_Init");
    int r;
    TIMED(kSdlInit0, kSdlInit1, r = real(flags));
    return r;
}

void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags) {
    static void* (*real)(const char*, int, int, int, int, unsigned);
    if (real == NULL)
        real = (void* (*)(const char*, int, int, int, int, unsigned))Next("SDL_CreateWindow");
    void* r;
    TIMED(kWindow0, kWindow1, r = real(title, x, y, w, h, flags));
    return r;
}

int FcInit(void) {
    static int (*real)(void);
    if (real == NULL) real = (int (*)(void))Next("FcInit");
    int r;
    TIMED(kFcInit0, kFcInit1, r = real());
    return r;
}

int FT_New_Face(void* library, const char* path, long index, void** face) {
    static int (*real)(void*, const char*, long, void**);
    if (real == NULL) real = (int (*)(void*, const char*, long, void**))Next("FT_New_Face");
    int r;
    TIMED(kFace0, kFace1, r = real(library, path, index, face));
    return r;
}

void SDL_ShowWindow(void* window) {
    static void (*real)(void*);
    if (real == NULL) real = (void (*)(void*))Next("SDL_ShowWindow");
    if (gAt[kShow] < 0) gAt[kShow] = Now();
    real(window);
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    static int (*real)(void*, const void*, int);
    if (real == NULL) real = (int (*)(void*, const void*, int))Next("SDL_UpdateWindowSurfaceRects");
    const int first = gAt[kPresent0] < 0;
    int r;
    TIMED(kPresent0, kPresent1, r = real(window, rects, count));
    if (first) Report();
    return r;
}
