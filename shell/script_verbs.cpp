// The shell's script steps and the program-wide part of the `state` output. Numbers print in
// decimal, Flags as 0x and eight hex digits, SearchString as two hex digits per byte.
#include "shell/script_verbs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/api.h"
#include "platform/script.h"
#include "platform/unicode.h"
#include "state/app_state.h"

namespace {

// A command id: decimal or 0x hex, 0..65535 (WM_COMMAND carries it in the low word).
bool ParseCommandId(const char* argument, unsigned long* out) {
    if (!argument || !*argument) return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose the radix: 0x10 gives 16, while a leading zero alone means
    // octal, so 010 gives 8.
    const unsigned long value = std::strtoul(argument, &end, 0);
    // An overflow shows only in errno, hence the reset above; *end is non-zero for text such as
    // 12x or abc. strtoul also accepts a minus sign and wraps the value round, so the sign is
    // refused separately; 65536 fails the range test.
    if (errno != 0 || *end != 0 || argument[0] == '-' || value > 0xFFFF) return false;
    *out = value;
    return true;
}

// Uses the same parser as RunCommand, so an argument accepted here also yields an id there.
bool CheckCommand(const char* argument) {
    unsigned long id;
    return ParseCommandId(argument, &id);
}

void RunCommand(const char* argument) {
    unsigned long id = 0;
    if (ParseCommandId(argument, &id) && gApp.MainWindow) {
        // Posted, not sent: the step returns before the command is handled, so one that opens a
        // modal dialog does not hold it up.
        PostMessageW(gApp.MainWindow, WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
}

bool CheckState(const char* argument) {
    return !argument || !*argument;
}

void RunState(const char*) {
    const std::string lines = DescribeProgramState();
    std::size_t start = 0;
    // Each line is announced without its '\n'. The text has to end in '\n': otherwise find gives
    // npos, end + 1 wraps to 0 and the walk starts again from the top.
    while (start < lines.size()) {
        const std::size_t end = lines.find('\n', start);
        PlatformAnnounce(lines.substr(start, end - start).c_str());
        start = end + 1;
    }
}

void AppendLine(std::string* out, const char* name, const std::string& value) {
    *out += name;
    *out += '=';
    *out += value;
    *out += '\n';
}

// The checked commands of a menu and its drop-downs.
void CollectChecked(HMENU menu, int depth, std::vector<UINT>* out) {
    const int n = GetMenuItemCount(menu);
    // Recursion stops after eight levels (depth 0 to 7), and a failed count of -1 skips the loop.
    for (int i = 0; i < n && depth < 8; ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            // An item that opens a drop-down is searched, not tested, so a check mark of its own
            // is not listed.
            CollectChecked(sub, depth + 1, out);
            continue;
        }
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_FTYPE;
        if (GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) &&
            !(info.fType & MFT_SEPARATOR) && (info.fState & MFS_CHECKED)) {
            out->push_back(info.wID);
        }
    }
}

// Checked= with the command bar's checked commands (ascending, each once), then one
// Button=COMMAND,X,Y,W,H per tool button in screen pixels.
void AppendCommandBarState(std::string* out) {
    std::vector<UINT> checked;
    CollectChecked(CommandBar_GetMenu(gApp.CommandBar, 0), 0, &checked);
    // unique drops only neighbouring duplicates, so the sort has to come first: 7,3,7 becomes
    // 3,7,7 and then 3,7.
    std::sort(checked.begin(), checked.end());
    checked.erase(std::unique(checked.begin(), checked.end()), checked.end());
    std::string list;
    for (UINT id : checked) {
        if (!list.empty()) list += ',';
        list += std::to_string(id);
    }
    AppendLine(out, "Checked", list);
    constexpr int kMaxButtons = 64;
    int commands[kMaxButtons];
    RECT rects[kMaxButtons];
    // Capped at the arrays' size, so the loop stays inside them even if a larger count comes back.
    const int n = std::min(CommandBar_ButtonRects(gApp.CommandBar, commands, rects, kMaxButtons),
                           kMaxButtons);
    for (int i = 0; i < n; ++i) {
        const RECT& r = rects[i];
        AppendLine(out, "Button",
                   std::to_string(commands[i]) + ',' + std::to_string(r.left) + ',' +
                       std::to_string(r.top) + ',' + std::to_string(r.right - r.left) + ',' +
                       std::to_string(r.bottom - r.top));
    }
}

}  // namespace

std::string DescribeProgramState() {
    std::string out;
    char number[32];
    AppendLine(&out, "Lesson", std::to_string(gApp.Lesson));
    std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(gApp.Flags));
    AppendLine(&out, "Flags", number);
    std::string search;
    // Stops at the first zero byte or at the end of the array, so a completely filled buffer is
    // not read beyond its end.
    for (std::size_t i = 0; i < sizeof gApp.SearchString && gApp.SearchString[i] != 0; ++i) {
        std::snprintf(number, sizeof number, "%02X", gApp.SearchString[i]);
        search += number;
    }
    AppendLine(&out, "SearchString", search);
    std::string bookmarks;
    // The list ends at a zero entry; a null list prints an empty value.
    for (const std::uint16_t* b = gApp.BookmarkList; b && *b != 0; ++b) {
        if (!bookmarks.empty()) bookmarks += ',';
        bookmarks += std::to_string(*b);
    }
    AppendLine(&out, "Bookmarks", bookmarks);
    AppendLine(&out, "FontFace", Utf8FromUtf16(gApp.Font.FaceName));
    AppendLine(&out, "FontSize", std::to_string(gApp.Font.Size));
    AppendLine(&out, "CodeBase", std::to_string(gApp.Font.CodeBase));
    WCHAR caption[256] = {0};
    // Without an active window the caption stays empty, and the ActiveWindow line is still
    // printed.
    if (const HWND active = GetActiveWindow()) GetWindowTextW(active, caption, 256);
    AppendLine(&out, "ActiveWindow", Utf8FromUtf16(caption));
    AppendCommandBarState(&out);
    out += DescribeActiveDialog();
    AppendViewState(&out);
    AppendIndexState(&out);
    return out;
}

void RegisterShellScriptVerbs() {
    RegisterScriptVerb({"command", CheckCommand, RunCommand});
    RegisterScriptVerb({"state", CheckState, RunState});
}
