// pelmora-send: sends one message to the running copy of the program over the link and
// waits until it has been handled. Start reading at main.
//   pelmora-send MESSAGE [WPARAM [LPARAM]]    e.g. pelmora-send 1023 (close, settings saved)
//   pelmora-send command ID                   e.g. pelmora-send command 119 (Choose Section)
// Exit status: 0 handled, 1 no running copy answered, 2 bad arguments, 3 message refused.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pelmora_version.h"
#include "platform/link.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "shell/link_messages.h"
#include "shell/program_identity.h"
#include "shell/program_main.h"

// The numbers the running copy accepts, spelled from resources/ids.h.
#define PELMORA_TEXT(n) PELMORA_TEXT_OF(n)
#define PELMORA_TEXT_OF(n) #n
#define ACCEPTED_CLOSE PELMORA_TEXT(MSG_CLOSE_PROGRAM)
#define ACCEPTED_COMMANDS PELMORA_TEXT(IDM_CHOOSE_SECTION) " or " PELMORA_TEXT(IDM_CHOOSE_ARTICLE)

namespace {

constexpr char kUsage[] =
    "usage: pelmora-send MESSAGE [WPARAM [LPARAM]]\n"
    "       pelmora-send command ID\n"
    "       pelmora-send --help | --version\n"
    "Numbers are decimal or 0x hex. The running copy accepts " ACCEPTED_CLOSE
    " (close, settings\n"
    "saved) and command " ACCEPTED_COMMANDS
    " (Choose Section).\n"
    "Exit status: 0 handled, 1 no running copy answered, 2 bad arguments, 3 refused.\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Decimal digits (leading zeros are still decimal), or 0x and hex digits; no sign, no spaces.
bool ParseNumber(const char* s, unsigned long long* out) {
    if (!s) return false;
    const bool hex = s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    const char* digits = hex ? s + 2 : s;
    if (*digits == '\0') return false;
    for (const char* c = digits; *c; ++c)
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(*c))
                  : std::isdigit(static_cast<unsigned char>(*c))))
            return false;
    errno = 0;
    *out = std::strtoull(digits, nullptr, hex ? 16 : 10);
    return errno == 0;
}

int NotANumber(const char* s) {
    std::fprintf(stderr,
                 "pelmora-send: '%s' is not a number: give decimal digits or 0x and hex digits\n",
                 s);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("pelmora-send %s\n", PELMORA_VERSION);
        return 0;
    }
    unsigned long long message = 0, wParam = 0, lParam = 0;
    if (argc == 3 && std::strcmp(argv[1], "command") == 0) {
        message = WM_COMMAND;
        if (!ParseNumber(argv[2], &wParam)) return NotANumber(argv[2]);
    } else if (argc >= 2 && argc <= 4) {
        for (int i = 1; i < argc; ++i) {
            unsigned long long* slot = i == 1 ? &message : i == 2 ? &wParam : &lParam;
            if (!ParseNumber(argv[i], slot)) return NotANumber(argv[i]);
        }
        if (message > 0xFFFFFFFFull) return Usage();
    } else {
        return Usage();
    }
    const auto msg = static_cast<UINT>(message);
    HandInProgramIdentity("pelmora-send");
    AllowLinkMessages();  // the same list the running copy accepts
    if (!LinkAllowsMessage(msg, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam))) {
        std::fprintf(stderr, "pelmora-send: the running copy accepts only " ACCEPTED_CLOSE
                             " and command " ACCEPTED_COMMANDS "\n");
        return 3;
    }

    LinkInstall(LinkRole::Sender);
    HWND running = FindWindowW(kMainWindowClass, kMainWindowClass);
    if (!running) {
        std::fprintf(stderr, "pelmora-send: no running copy answered\n");
        return 1;
    }
    LRESULT result = 0;
    switch (LinkSendMessage(running, msg, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam),
                            &result)) {
        case LinkSendResult::Delivered:
            return 0;
        case LinkSendResult::Refused:
            std::fprintf(stderr, "pelmora-send: the running copy refused the message\n");
            return 3;
        case LinkSendResult::NotRemote:
        case LinkSendResult::NoAnswer:
            break;
    }
    std::fprintf(stderr, "pelmora-send: the running copy did not answer\n");
    return 1;
}
