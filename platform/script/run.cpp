// Running a program under a script: read and parse it, put the headless screen in place,
// run the program's entry, give its exit code (2 for a script that fails).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/reset.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/script.h"

// Runs a program's entry against a scripted headless screen, with the script taken from memory, a
// file or standard input. The text is parsed into steps before anything else happens, so a
// malformed script never starts the program. The steps then size the screen and drive a backend
// that is installed only while the entry runs. A failure the screen recorded outranks the
// program's own exit code.
int RunScriptedProgramSource(const std::string& source, const char* name,
                             int (*programMain)(HINSTANCE instance, int cmdShow),
                             const ScriptOptions& options) {
    ScriptSteps steps;
    int line = 0;
    std::string error;
    if (!ParseScript(source, &steps, &line, &error)) {
        std::fprintf(stderr, "%s:%d: %s\n", name, line, error.c_str());
        return 2;
    }
    SetScreenSize(steps.screenWidth, steps.screenHeight);
    // The screen holds a pointer to steps, so steps must outlive it; both are locals here, and
    // steps is declared first.
    HeadlessScreen screen(&steps);
    screen.startsOpeners = options.openAddresses;
    ScreenBackend* previous = GetScreenBackend();
    SetScreenBackend(&screen);
    const int rc = programMain(GetModuleHandleW(nullptr), 5 /* SW_SHOW */);
    // Runs while the headless screen is still the installed backend; the previous one returns only
    // afterwards, before screen goes out of scope.
    FreeDestroyedWindows();
    SetScreenBackend(previous);
    if (!screen.failure.empty()) {
        std::fprintf(stderr, "%s:%d: %s\n", name, screen.failureLine, screen.failure.c_str());
        return 2;
    }
    return rc;
}

int RunScriptedProgram(const char* scriptPath, int (*programMain)(HINSTANCE instance, int cmdShow),
                       const ScriptOptions& options) {
    std::stringstream text;
    // A null path means the same as "-": standard input, with "-" as the name in messages.
    const std::string path = scriptPath ? scriptPath : "-";
    if (path == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s:0: cannot read the script\n", path.c_str());
            return 2;
        }
        text << in.rdbuf();
    }
    return RunScriptedProgramSource(text.str(), path.c_str(), programMain, options);
}
