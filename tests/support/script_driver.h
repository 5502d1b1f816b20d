// Runs the real program (build/pelmora-script) for end-to-end tests: a private folder per test
// holds the settings (config/), the running-copy socket (run/, 0700), the script and its output,
// so no test touches the user's files or meets another test's running copy.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

using State = std::map<std::string, std::string>;

struct ScriptRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<State> states;  // one per `state` step
    State state;                // the last of them
};

inline std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteWhole(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The settings file of a run in dir: the program's key holding valueLines ("Name"=value lines,
// each ending in a newline), as an earlier run or a hand edit would leave it.
inline void StoreSettings(const fs::path& dir, const std::string& valueLines) {
    WriteWhole(dir / "config" / "pelmora" / "registry.reg",
               "Windows Registry Editor Version 5.00\n\n"
               "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n" +
                   valueLines);
}

// Makes /tmp/<prefix>-XXXXXX with config/ and a private run/ (0700); empty on failure.
inline fs::path MakePrivateFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return {};
    const fs::path dir = pattern;
    fs::create_directories(dir / "config");
    fs::create_directories(dir / "run");
    fs::permissions(dir / "run", fs::perms::owner_all, fs::perm_options::replace);
    return dir;
}

// Runs script in dir, from a file or (fromStdin) from standard input, with the driver's options
// (such as "--open-addresses"). State blocks start at their "Lesson" line.
inline ScriptRun RunPelmoraScript(const fs::path& dir, const std::string& script,
                                  bool fromStdin = false, const std::string& options = "") {
    WriteWhole(dir / "script.txt", script);
    const std::string d = dir.string();
    const std::string command =
        "cd '" + d + "' && XDG_CONFIG_HOME='" + d + "/config' XDG_RUNTIME_DIR='" + d +
        "/run' '" PELMORA_BINARY_DIR "/pelmora-script' " + options + " " +
        (fromStdin ? "- <script.txt" : "script.txt") + " >out.txt 2>err.txt";
    ScriptRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadWhole(dir / "out.txt");
    run.err = ReadWhole(dir / "err.txt");
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos || line.find(' ') < eq) continue;
        if (line.compare(0, eq, "Lesson") == 0) run.states.emplace_back();
        if (!run.states.empty()) run.states.back()[line.substr(0, eq)] = line.substr(eq + 1);
    }
    if (!run.states.empty()) run.state = run.states.back();
    return run;
}

}  // namespace testsupport
