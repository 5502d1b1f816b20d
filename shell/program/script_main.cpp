// pelmora-script FILE (or - for standard input): the program on the headless screen, driven by
// a script. Exits with the program's exit code, or 2 for a script that does not parse.
#include <cstdio>

#include "platform/link.h"
#include "platform/script.h"
#include "shell/link_messages.h"
#include "shell/program_main.h"
#include "shell/script_verbs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: pelmora-script FILE   (- reads the script from standard input)\n");
        return 2;
    }
    RegisterShellScriptVerbs();
    AllowLinkMessages();
    LinkInstall(LinkRole::Program);  // start-up looks for a running copy of the same user
    return RunScriptedProgram(argv[1], ProgramMain);
}
