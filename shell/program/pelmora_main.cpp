// The interactive program: the reader in a real window on the desktop.
#include "platform/api.h"
#include "platform/link.h"
#include "platform/sdl/sdl_screen.h"
#include "shell/link_messages.h"
#include "shell/program_main.h"

int main() {
    AllowLinkMessages();
    LinkInstall(LinkRole::Program);  // start-up looks for a running copy of the same user
    return RunOnSdlScreen(ProgramMain, SW_SHOW);
}
