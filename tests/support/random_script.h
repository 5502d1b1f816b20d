// A seeded random script for pelmora-script: keys, typed text, taps, the program's commands,
// dialog buttons and list picks, help and screen resizes in any order, and every stateEvery
// steps a `state` line. The same seed and length give the same script, so a run that fails can
// be played again.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

inline std::string RandomScript(std::uint32_t seed, int steps, int stateEvery) {
    std::mt19937 rng(seed);
    // Uniform below n by the generator's raw output, the same on every standard library.
    auto below = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    static const std::vector<std::string> keys = {
        "NEXT",   "PRIOR",  "UP",  "DOWN", "HOME",   "END", "SPACE", "LEFT", "RIGHT",
        "RETURN", "ESCAPE", "TAB", "BACK", "DELETE", "F1",  "A",     "5",    "INSERT"};
    // Every command but Exit, which would end the run early.
    static const std::vector<int> commands = {107, 109,   110,   116,   117,   119,   122,   123,
                                              129, 40004, 40006, 40020, 40021, 40022, 40023, 40030};
    // OK and the close box, the font dialog's lists and bases, the Search edit, the About link,
    // a box's Yes and No.
    static const std::vector<int> controls = {1, 2, 1001, 1004, 1005, 1006, 1015, 1013, 1025, 6, 7};
    static const std::vector<std::string> texts = {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "ab",
                                                   "12 \xD7\x90", "{|}", "\xE2\x80\x93x"};
    static const std::vector<std::pair<int, int>> screens = {{240, 320},   {320, 240}, {480, 800},
                                                             {1080, 1920}, {64, 64},   {800, 480}};
    int width = 240, height = 320;
    std::string script;
    for (int i = 1; i <= steps; ++i) {
        const std::size_t kind = below(100);
        if (kind < 25) {
            script += "key " + keys[below(keys.size())] + "\n";
        } else if (kind < 45) {
            // Below the command bar, whose close box and File menu's Exit would end the run
            // early; its buttons are reached by their commands.
            const std::size_t y = 56 + below(height > 56 ? height - 56 : 1);
            script += "tap " + std::to_string(below(width)) + " " + std::to_string(y) + "\n";
        } else if (kind < 65) {
            script += "command " + std::to_string(commands[below(commands.size())]) + "\n";
        } else if (kind < 80) {
            script += "click " + std::to_string(controls[below(controls.size())]) + "\n";
        } else if (kind < 88) {
            script += "type " + texts[below(texts.size())] + "\n";
        } else if (kind < 92) {
            script += "post WM_HELP 0 0\n";
        } else if (kind < 95) {
            const auto& s = screens[below(screens.size())];
            width = s.first;
            height = s.second;
            script += "screen " + std::to_string(width) + "x" + std::to_string(height) + "\n";
        } else {
            script += "key ESCAPE\n";  // out of whatever is open, so dialogs come and go
        }
        // Each state line is read on the same ground (dialogs closed, the default size, the
        // first screen size), so the memory beside it compares from line to line; the pause
        // after it lets a watcher read the memory before the next steps move it.
        if (stateEvery > 0 && i % stateEvery == 0) {
            script +=
                "key ESCAPE\nkey ESCAPE\nkey ESCAPE\ncommand 40022\nscreen 240x320\nstate\nsleep "
                "50\n";
            width = 240;
            height = 320;
        }
    }
    return script;
}

}  // namespace testsupport
