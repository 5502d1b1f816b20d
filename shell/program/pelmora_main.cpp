// The interactive program: the reader in a real window on the desktop.
#include "platform/api.h"
#include "platform/sdl/sdl_screen.h"
#include "shell/program_main.h"

int main() { return RunOnSdlScreen(ProgramMain, SW_SHOW); }
