// Parsing of the script language (see platform/script.h): the whole script is read into steps
// before the program starts, so a bad line stops the run before anything happens.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "platform/messages.h"
#include "platform/script.h"
#include "platform/unicode.h"

namespace {

// Turns script text into steps ready to play. ParseScript cuts the source into trimmed lines and
// each line into a verb and an argument, then looks the verb up in the registered verbs and
// otherwise hands the step to CheckBuiltIn, which decodes the argument into the step's numbers and
// text. Key and message names are resolved through constant tables. The map of registered verbs is
// the shared state: steps keep pointers into it, which hold because a std::map does not move its
// entries when others are added.
std::map<std::string, ScriptVerb>& Verbs() {
    static std::map<std::string, ScriptVerb> verbs;
    return verbs;
}

// Carriage returns count as white space, so lines ending in CR LF parse like those ending in LF. A
// blank string gives an empty one.
std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

std::string Upper(std::string s) {
    // The cast matters for bytes above 0x7F: a negative char is not a valid argument to toupper.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        std::size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        // White space at the end of the string leaves j equal to i; the test keeps an empty word
        // out.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// A decimal or 0x-hexadecimal integer, optionally negative, within 64 bits.
bool ParseNumber(const std::string& s, long long* out) {
    if (s.empty()) return false;
    std::size_t i = 0;
    bool negative = false;
    if (s[0] == '-' || s[0] == '+') {
        negative = s[0] == '-';
        i = 1;
    }
    int base = 10;
    if (s.size() > i + 1 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Refuses a sign or a 0x with no digits after it.
    if (i >= s.size()) return false;
    // Every character is checked here because strtoull is given no end pointer: it would read 12ab
    // as 12, and would skip blanks or take a second sign.
    for (std::size_t k = i; k < s.size(); ++k) {
        if (base == 16 ? !std::isxdigit(static_cast<unsigned char>(s[k]))
                       : !std::isdigit(static_cast<unsigned char>(s[k]))) {
            return false;
        }
    }
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // taken for a new one.
    errno = 0;
    const unsigned long long v = std::strtoull(s.c_str() + i, nullptr, base);
    if (errno == ERANGE) return false;
    // 0xFFFFFFFFFFFFFFFF comes out as -1, so a caller with a range to keep has to test the lower
    // bound as well.
    if (!negative) {
        *out = static_cast<long long>(v);  // above 2^63 wraps, as a full 64-bit WPARAM
        return true;
    }
    // The negative range reaches one further than the positive: 2^63 has no positive long long to
    // negate, so it is mapped to INT64_MIN on its own.
    constexpr unsigned long long kMostNegative = 1ULL << 63;
    if (v > kMostNegative) return false;
    *out = v == kMostNegative ? INT64_MIN : -static_cast<long long>(v);
    return true;
}

// One row of the lookup tables. Names are in capitals because the lookups raise the input to
// capitals before comparing.
struct NameValue {
    const char* name;
    UINT value;
};

// Letters, digits, F1 to F24 and NUMPAD0 to NUMPAD9 are not listed; VirtualKeyFromName works them
// out.
constexpr NameValue kKeys[] = {
    {"BACK", VK_BACK},
    {"TAB", VK_TAB},
    {"CLEAR", VK_CLEAR},
    {"RETURN", VK_RETURN},
    {"ENTER", VK_RETURN},
    {"SHIFT", VK_SHIFT},
    {"CONTROL", VK_CONTROL},
    {"MENU", VK_MENU},
    {"PAUSE", VK_PAUSE},
    {"CAPITAL", VK_CAPITAL},
    {"ESCAPE", VK_ESCAPE},
    {"SPACE", VK_SPACE},
    {"PRIOR", VK_PRIOR},
    {"NEXT", VK_NEXT},
    {"END", VK_END},
    {"HOME", VK_HOME},
    {"LEFT", VK_LEFT},
    {"UP", VK_UP},
    {"RIGHT", VK_RIGHT},
    {"DOWN", VK_DOWN},
    {"SELECT", VK_SELECT},
    {"PRINT", VK_PRINT},
    {"EXECUTE", VK_EXECUTE},
    {"SNAPSHOT", VK_SNAPSHOT},
    {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE},
    {"HELP", VK_HELP},
    {"LWIN", VK_LWIN},
    {"RWIN", VK_RWIN},
    {"APPS", VK_APPS},
    {"MULTIPLY", VK_MULTIPLY},
    {"ADD", VK_ADD},
    {"SEPARATOR", VK_SEPARATOR},
    {"SUBTRACT", VK_SUBTRACT},
    {"DECIMAL", VK_DECIMAL},
    {"DIVIDE", VK_DIVIDE},
    {"NUMLOCK", VK_NUMLOCK},
    {"SCROLL", VK_SCROLL},
    {"LSHIFT", VK_LSHIFT},
    {"RSHIFT", VK_RSHIFT},
    {"LCONTROL", VK_LCONTROL},
    {"RCONTROL", VK_RCONTROL},
    {"LMENU", VK_LMENU},
    {"RMENU", VK_RMENU},
    {"OEM_PLUS", VK_OEM_PLUS},
    {"OEM_COMMA", VK_OEM_COMMA},
    {"OEM_MINUS", VK_OEM_MINUS},
    {"OEM_PERIOD", VK_OEM_PERIOD},
};

// The modifiers a key step may name before its key, joined by '+' (ctrl+shift+N).
constexpr NameValue kModifiers[] = {
    {"CTRL", VK_CONTROL},
    {"CONTROL", VK_CONTROL},
    {"SHIFT", VK_SHIFT},
    {"ALT", VK_MENU},
};

// A key step's argument: the key first, then the modifiers held around it in the order written.
// Empty when a modifier or the key is unknown, or a modifier is named twice.
std::vector<long long> KeyWithModifiers(const std::string& argument) {
    std::vector<long long> held;
    std::size_t start = 0;
    // Each turn takes the name before the next '+'. For ctrl+shift+N held becomes CONTROL, SHIFT,
    // and N is left from start onwards as the key.
    for (std::size_t plus; (plus = argument.find('+', start)) != std::string::npos;
         start = plus + 1) {
        const std::string name = Upper(argument.substr(start, plus - start));
        UINT vk = 0;
        for (const NameValue& m : kModifiers) {
            if (name == m.name) vk = m.value;
        }
        // Compares codes rather than names, so ctrl+control+N is refused too: both words give
        // VK_CONTROL.
        for (long long h : held) {
            if (h == vk) vk = 0;
        }
        // Also reached by an empty name, as in ctrl++N.
        if (vk == 0) return {};
        held.push_back(vk);
    }
    const UINT key = VirtualKeyFromName(argument.substr(start));
    if (key == 0 || key > 0xFE) return {};
    // PlayStep takes the first number as the key and the rest as modifiers, so the key goes in
    // front.
    held.insert(held.begin(), key);
    return held;
}

// A message without a row here can still be given by number. Rows that are also in
// kPointerMessages resolve to a code, so that CheckBuiltIn can refuse them with a message of their
// own.
constexpr NameValue kMessages[] = {
    {"WM_NULL", WM_NULL},
    {"WM_CREATE", WM_CREATE},
    {"WM_DESTROY", WM_DESTROY},
    {"WM_MOVE", WM_MOVE},
    {"WM_SIZE", WM_SIZE},
    {"WM_ACTIVATE", WM_ACTIVATE},
    {"WM_SETFOCUS", WM_SETFOCUS},
    {"WM_KILLFOCUS", WM_KILLFOCUS},
    {"WM_SETTEXT", WM_SETTEXT},
    {"WM_PAINT", WM_PAINT},
    {"WM_CLOSE", WM_CLOSE},
    {"WM_QUIT", WM_QUIT},
    {"WM_HELP", WM_HELP},
    {"WM_KEYDOWN", WM_KEYDOWN},
    {"WM_KEYUP", WM_KEYUP},
    {"WM_CHAR", WM_CHAR},
    {"WM_COMMAND", WM_COMMAND},
    {"WM_TIMER", WM_TIMER},
    {"WM_VSCROLL", WM_VSCROLL},
    {"WM_HSCROLL", WM_HSCROLL},
    {"WM_MOUSEMOVE", WM_MOUSEMOVE},
    {"WM_LBUTTONDOWN", WM_LBUTTONDOWN},
    {"WM_LBUTTONUP", WM_LBUTTONUP},
    {"WM_MOUSEWHEEL", WM_MOUSEWHEEL},
    {"WM_WINDOWPOSCHANGED", WM_WINDOWPOSCHANGED},
    {"WM_USER", WM_USER},
    {"WM_APP", WM_APP},
};

// Messages whose wParam or lParam is a pointer to a record or a buffer: a number from a script
// would be dereferenced as an address, so they cannot be sent or posted from one.
constexpr UINT kPointerMessages[] = {
    WM_CREATE,
    WM_SETTEXT,
    0x000D /* WM_GETTEXT */,
    0x0024 /* WM_GETMINMAXINFO */,
    WM_WINDOWPOSCHANGED,
    0x0046 /* WM_WINDOWPOSCHANGING */,
    0x002B /* WM_DRAWITEM */,
    0x002C /* WM_MEASUREITEM */,
    0x002D /* WM_DELETEITEM */,
    0x0039 /* WM_COMPAREITEM */,
    0x004A /* WM_COPYDATA */,
    0x004E /* WM_NOTIFY */,
    0x007C /* WM_STYLECHANGING */,
    0x007D /* WM_STYLECHANGED */,
    0x0081 /* WM_NCCREATE */,
    0x0083 /* WM_NCCALCSIZE */,
};

// Works on the code after the name is resolved, so WM_SETTEXT and 0x000C are refused alike.
bool TakesPointer(UINT message) {
    for (UINT m : kPointerMessages)
        if (m == message) return true;
    return false;
}

// Checks the argument of a built-in verb and stores its values in the order PlayStep indexes them,
// so the two must change together. On false *error is set, and ParseScript adds the line number.
bool CheckBuiltIn(ScriptStep& step, const std::string& verb, std::string* error) {
    const std::vector<std::string> words = Words(step.argument);
    // Needs exactly count words, each from lo to hi. Numbers read before a bad word stay in the
    // step, which ParseScript then drops.
    auto numbers = [&](std::size_t count, long long lo, long long hi) {
        if (words.size() != count) return false;
        for (const std::string& w : words) {
            long long v;
            if (!ParseNumber(w, &v) || v < lo || v > hi) return false;
            step.numbers.push_back(v);
        }
        return true;
    };
    if (verb == "screen") {
        // The first x splits the size, so 240x320 gives 240 and 320. A hexadecimal width cannot be
        // written: 0x100x200 splits into 0 and 100x200, and the second part is no number.
        const std::size_t x = step.argument.find_first_of("xX");
        long long w, h;
        if (words.size() != 1 || x == std::string::npos ||
            !ParseNumber(step.argument.substr(0, x), &w) ||
            !ParseNumber(step.argument.substr(x + 1), &h) || w < 1 || h < 1 || w > 16384 ||
            h > 16384) {
            *error = "screen needs WIDTHxHEIGHT";
            return false;
        }
        step.numbers = {w, h};
        return true;
    }
    if (verb == "key") {
        // The key must be one word, so ctrl + N with spaces is refused. An empty list stands for
        // every kind of failure.
        step.numbers = words.size() == 1 ? KeyWithModifiers(words[0]) : std::vector<long long>{};
        if (step.numbers.empty()) {
            *error = "key needs a key name or code";
            return false;
        }
        return true;
    }
    if (verb == "type") {
        // The argument is already trimmed: spaces inside the text are typed, those at either end
        // are lost.
        if (step.argument.empty() || !Utf16FromUtf8Strict(step.argument, &step.text)) {
            *error = "type needs UTF-8 text";
            return false;
        }
        return true;
    }
    if (verb == "tap") {
        // The limits are those of a signed 16-bit number, the room a mouse message has for each
        // coordinate in its lParam.
        if (!numbers(2, -32768, 32767)) {
            *error = "tap needs X Y";
            return false;
        }
        return true;
    }
    if (verb == "post" || verb == "send") {
        UINT msg;
        long long wp, lp;
        if (words.size() != 3 || !MessageFromName(words[0], &msg) || !ParseNumber(words[1], &wp) ||
            !ParseNumber(words[2], &lp)) {
            *error = verb + " needs MESSAGE WPARAM LPARAM";
            return false;
        }
        if (TakesPointer(msg)) {
            *error = words[0] + " carries a pointer, which a script cannot give";
            return false;
        }
        step.numbers = {static_cast<long long>(msg), wp, lp};
        return true;
    }
    if (verb == "click") {
        // PlayStep narrows the id to a WORD for WM_COMMAND, so a larger one would change there.
        if (!numbers(1, 0, 0xFFFF)) {
            *error = "click needs a control id";
            return false;
        }
        return true;
    }
    if (verb == "select") {
        // The text is the rest of the line after the id, spaces inside it kept.
        const std::size_t idEnd = step.argument.find_first_of(" \t");
        long long id = 0;
        // From 1001 New York the id is 1001 and the text New York. Without a blank there is no
        // text, and calling substr at npos would throw.
        const std::string text =
            idEnd == std::string::npos ? std::string() : Trim(step.argument.substr(idEnd));
        if (idEnd == std::string::npos || !ParseNumber(step.argument.substr(0, idEnd), &id) ||
            id < 0 || id > 0xFFFF || text.empty() || !Utf16FromUtf8Strict(text, &step.text)) {
            *error = "select needs a list box id and the text its item begins with";
            return false;
        }
        step.numbers = {id};
        return true;
    }
    if (verb == "sleep") {
        // The limit of one day is 86,400,000 ms, which keeps the remaining wait within the int
        // that WaitForInput casts it to.
        if (!numbers(1, 0, 24LL * 3600 * 1000)) {
            *error = "sleep needs milliseconds";
            return false;
        }
        return true;
    }
    if (verb == "screenshot") {
        if (step.argument.empty()) {
            *error = "screenshot needs a file name";
            return false;
        }
        return true;
    }
    if (verb == "close") {
        if (!step.argument.empty()) {
            *error = "close takes no argument";
            return false;
        }
        return true;
    }
    *error = "unknown step '" + verb + "'";
    return false;
}

}  // namespace

// An entry without a name or a run function is dropped silently, because PlayStep calls run
// without testing it. Registering a name again overwrites the entry in place, so steps already
// parsed would use the new functions.
void RegisterScriptVerb(const ScriptVerb& verb) {
    if (verb.name && verb.run) Verbs()[verb.name] = verb;
}

UINT VirtualKeyFromName(const std::string& name) {
    long long v;
    // One digit alone is the key with that digit, not a code: 5 gives 0x35 further down, while 13
    // is read as the number and gives VK_RETURN.
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])) && name.size() > 1 &&
        ParseNumber(name, &v)) {
        return (v > 0 && v <= 0xFF) ? static_cast<UINT>(v) : 0;
    }
    std::string n = Upper(name);
    if (n.rfind("VK_", 0) == 0) n = n.substr(3);
    if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0]))) {
        // The virtual-key codes of letters and digits equal their ASCII capitals, so n gives 0x4E.
        return static_cast<UINT>(n[0]);
    }
    for (const NameValue& k : kKeys) {
        if (n == k.name) return k.value;
    }
    // F5 gives VK_F1 + 4. A lone F has been taken as a letter above.
    if (n.size() >= 2 && n[0] == 'F' && ParseNumber(n.substr(1), &v) && v >= 1 && v <= 24) {
        return VK_F1 + static_cast<UINT>(v - 1);
    }
    if (n.rfind("NUMPAD", 0) == 0 && n.size() == 7 &&
        std::isdigit(static_cast<unsigned char>(n[6]))) {
        // NUMPAD7 gives VK_NUMPAD0 + 7.
        return VK_NUMPAD0 + static_cast<UINT>(n[6] - '0');
    }
    return 0;
}

bool MessageFromName(const std::string& name, UINT* out) {
    long long v;
    if (ParseNumber(name, &v)) {
        // A number must fit an unsigned 32-bit message code. Values above 2^63 have wrapped to
        // negative in ParseNumber and are refused here as well.
        if (v < 0 || v > 0xFFFFFFFFLL) return false;
        *out = static_cast<UINT>(v);
        return true;
    }
    const std::string n = Upper(name);
    for (const NameValue& m : kMessages) {
        if (n == m.name) {
            *out = m.value;
            return true;
        }
    }
    return false;
}

// Stops at the first bad line. *out then still holds the steps read before it, so it is of use
// only when the result is true.
bool ParseScript(const std::string& source, ScriptSteps* out, int* errorLine, std::string* error) {
    *out = ScriptSteps{};
    std::size_t start = 0;
    int lineNo = 0;
    bool anyStep = false;
    // A start equal to the size is allowed, so an empty source counts as one blank line and gives
    // no steps, with true as the result.
    while (start <= source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        // Counted before blank lines and comments are skipped, so the number agrees with the line
        // in the script.
        ++lineNo;
        const std::string line = Trim(source.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#') {
            if (end == source.size()) break;
            continue;
        }
        ScriptStep step;
        step.line = lineNo;
        std::size_t sp = 0;
        while (sp < line.size() && !std::isspace(static_cast<unsigned char>(line[sp]))) ++sp;
        step.verb = line.substr(0, sp);
        step.argument = Trim(line.substr(sp));
        // The verb is matched as written, so unlike key and message names it depends on case: Tap
        // is an unknown step.
        auto custom = Verbs().find(step.verb);
        if (custom != Verbs().end()) {
            if (custom->second.check && !custom->second.check(step.argument.c_str())) {
                *errorLine = lineNo;
                *error = "bad argument for '" + step.verb + "'";
                return false;
            }
            step.custom = &custom->second;
        } else if (!CheckBuiltIn(step, step.verb, error)) {
            *errorLine = lineNo;
            return false;
        }
        // anyStep stays false after a leading screen step, so of several in a row the last one
        // counts. Once another step has been stored, screen is stored too and resizes the running
        // program.
        if (step.verb == "screen" && !anyStep) {
            // A leading screen step sizes the screen before the program starts.
            out->screenWidth = static_cast<int>(step.numbers[0]);
            out->screenHeight = static_cast<int>(step.numbers[1]);
        } else {
            out->steps.push_back(std::move(step));
            anyStep = true;
        }
        if (end == source.size()) break;
    }
    return true;
}
