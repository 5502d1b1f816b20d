// The script language of the headless screen: one step per line, parsed whole before the
// program starts, and the entry that runs a program under a script.
//   screen WxH | key [ctrl+][shift+][alt+]NAME|0xNN | type TEXT | tap X Y | post MSG WPARAM LPARAM
//   | send MSG WPARAM LPARAM | click ID | select ID TEXT | sleep MS | screenshot FILE | close
// plus verbs the program registers. Blank lines and lines starting with # are skipped.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct ScriptVerb;

struct ScriptStep {
    int line = 0;          // 1-based line in the script
    std::string verb;      // as written
    std::string argument;  // the rest of the line, trimmed
    // Decoded for the built-in verbs.
    std::vector<long long> numbers;
    std::u16string text;                 // type
    const ScriptVerb* custom = nullptr;  // a registered verb
};

struct ScriptSteps {
    int screenWidth = 240;  // from a leading `screen` step
    int screenHeight = 320;
    std::vector<ScriptStep> steps;
};

// A verb the program adds (the shell adds `command` and `state`). check says whether the
// argument parses (null accepts anything); run takes the step when the loop is idle.
struct ScriptVerb {
    const char* name;
    bool (*check)(const char* argument);
    void (*run)(const char* argument);
};
// Registered verbs must be in place before a script is parsed. Re-registering a name replaces
// it; a registered verb takes the place of a built-in one of the same name.
void RegisterScriptVerb(const ScriptVerb& verb);

// Parses a whole script. On a bad line gives false with *errorLine and *error set.
bool ParseScript(const std::string& source, ScriptSteps* out, int* errorLine, std::string* error);

// A virtual-key name without VK_ (NEXT, RETURN, A, 5) or a number; 0 when unknown.
UINT VirtualKeyFromName(const std::string& name);
// A message name (WM_COMMAND, ...) or a number; false when unknown.
bool MessageFromName(const std::string& name, UINT* out);

// How the script driver runs: openAddresses lets an address the program opens start the
// desktop's opener, besides the `open ADDRESS` line.
struct ScriptOptions {
    bool openAddresses = false;
};

// Runs programMain on the headless screen under the script read from scriptPath ("-" is
// standard input). A script that cannot be read or does not parse prints
// "SCRIPT:LINE: error" on stderr and gives 2 without starting the program. When the script
// ends the main window gets WM_CLOSE; the result is programMain's (the exit code). A step that
// fails while playing (a screenshot not written) also gives 2.
int RunScriptedProgram(const char* scriptPath, int (*programMain)(HINSTANCE instance, int cmdShow),
                       const ScriptOptions& options = {});
// The same over a script held in memory; name is used in messages.
int RunScriptedProgramSource(const std::string& source, const char* name,
                             int (*programMain)(HINSTANCE instance, int cmdShow),
                             const ScriptOptions& options = {});

// Text as script output quotes it: in double quotes, UTF-8, with a backslash, a double quote,
// a line feed and a carriage return written \\, \", \n and \r.
std::string ScriptQuoted(const std::u16string& text);
// One `Control=ID,CLASS,X,Y,W,H,CHECK,SEL,"TEXT"` line per control of the active dialog, in
// z-order (the template's order), each ending in a line feed; empty when the active window is
// no dialog. The rectangle is in screen pixels; CLASS is Button, Edit, ListBox or Static (or
// the class's own name); CHECK is a button's check (0 otherwise); SEL a list box's selected
// index or an edit's START:END (-1 otherwise); TEXT the window text, for a list box the
// selected item's.
std::string DescribeActiveDialog();
