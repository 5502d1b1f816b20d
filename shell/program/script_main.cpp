// pelmora-script FILE (or - for standard input): the program on the headless screen, driven by
// a script. Exits with the program's exit code, or 2 for a script that does not parse.
#include <cstdio>
#include <cstring>

#include "pelmora_version.h"
#include "platform/link.h"
#include "platform/screen_backend.h"
#include "platform/script.h"
#include "shell/link_messages.h"
#include "shell/program_identity.h"
#include "shell/program_main.h"
#include "shell/script_verbs.h"

namespace {

constexpr char kUsage[] =
    "usage: pelmora-script [--open-addresses] FILE   (- reads the script from standard input)\n"
    "       --open-addresses: an address the program opens also starts xdg-open\n"
    "       pelmora-script --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("pelmora-script %s\n", PELMORA_VERSION);
        return 0;
    }
    ScriptOptions options;
    int first = 1;
    if (argc == 3 && std::strcmp(argv[1], "--open-addresses") == 0) {
        options.openAddresses = true;
        first = 2;
    }
    if (argc != first + 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    HandInProgramIdentity("pelmora-script");
    RegisterShellScriptVerbs();
    AllowLinkMessages();
    LinkInstall(LinkRole::Program);  // start-up looks for a running copy of the same user
    PlatformCloseOnEndSignals();     // a logout or a kill saves the reading place
    return RunScriptedProgram(argv[first], ProgramMain, options);
}
