// The platform knows nothing of the program: no source file below platform/ names it, its
// maker, its title, its folders, its environment variables or the values it stores. The
// program hands in what the platform needs at start (shell/program_identity.h,
// shell/link_messages.h) and keeps its own policy (shell/window_size.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

TEST(PlatformKnowsNoProgram, NoSourceNamesTheProgramOrWhatItStores) {
    // Each compared without regard to case.
    const char* const words[] = {
        "pelmora",         // the name, its title, folders and PELMORA_ variables
        "quillmere",       // the maker, in the settings key
        "\"windowsize\"",  // values the program stores
        "\"windowdisplay\"",
    };
    int files = 0;
    for (const fs::directory_entry& e :
         fs::recursive_directory_iterator(fs::path(PELMORA_SOURCE_DIR) / "platform")) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c")) continue;
        ++files;
        std::ifstream in(e.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string lower = Lower(line);
            for (const char* word : words) {
                EXPECT_EQ(lower.find(word), std::string::npos)
                    << e.path().string() << ":" << number << " names " << word << ": " << line;
            }
        }
    }
    EXPECT_GT(files, 100) << "the platform's sources were read";
}

}  // namespace
