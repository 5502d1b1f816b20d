// The interactive program: the reader in a real window on the desktop.
#include <cstdio>
#include <cstring>

#include "pelmora_version.h"
#include "platform/api.h"
#include "platform/link.h"
#include "platform/screen_backend.h"
#include "platform/sdl/sdl_screen.h"
#include "shell/link_messages.h"
#include "shell/program_identity.h"
#include "shell/program_main.h"
#include "shell/window_size.h"
#include "state/registry_values.h"

int main(int argc, char** argv) {
    // The reader takes no arguments; only these two are answered, anything else is ignored.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf(
            "usage: pelmora [--help | --version]\n"
            "Reads the eighteen articles in a window; see pelmora(1).\n");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("pelmora %s\n", PELMORA_VERSION);
        return 0;
    }
    HandInProgramIdentity("pelmora");
    AllowLinkMessages();
    LinkInstall(LinkRole::Program);  // start-up looks for a running copy of the same user
    PlatformCloseOnEndSignals();     // a logout or a kill saves the reading place
    return RunOnSdlScreen(ProgramMain, SW_SHOW, FirstWindowPlacement(), FitWindowSize);
}
