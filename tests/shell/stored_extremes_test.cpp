// Every value the settings file holds, stored with the extremes of a number of each type (and
// as digit text), through the whole program: it starts, opens its dialogs (Choose Font's
// preview counts on from the code base) and pages, and the numbers it works with stay in their
// ranges. The sanitized build also fails a run on any overflow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>
#include <string>

#include "tests/support/script_driver.h"
#include "tests/support/script_fixture.h"

namespace {

using testsupport::ScriptRun;

struct Value {
    const char* name;
    bool makerKey;  // under the maker's key, not the program's
};

const Value kValues[] = {
    {"FontName", false},     {"FontSize", false},         {"FontAsciiBase", false},
    {"LastPosition", false}, {"LastOffset", false},       {"Flags", false},
    {"Lesson", false},       {"SearchString", false},     {"Bookmarks", false},
    {"MaxLineWidth", false}, {"ShowPoints", false},       {"MakerAddress", false},
    {"Theme", false},        {"SurroundingGutter", true},
};

// The value's data lines: the extremes of a dword, digit text at the top of the range and past
// it, and bytes.
const char* const kExtremes[] = {
    "dword:00000000", "dword:00000001", "dword:7fffffff",  "dword:80000000",
    "dword:ffffffff", "\"2147483647\"", "\"99999999999\"", "hex:ff,ff,ff,ff,ff,ff,ff,ff",
};

void PrintTo(const Value& v, std::ostream* out) {
    *out << v.name;
}

class StoredExtremesTest : public testsupport::ScriptRunTest<::testing::TestWithParam<Value>> {
  protected:
    StoredExtremesTest() : ScriptRunTest("pelmora-extremes") {}
};

TEST_P(StoredExtremesTest, TheProgramRunsAndKeepsItsNumbersInRange) {
    const Value& v = GetParam();
    const std::string program = "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n";
    for (const char* extreme : kExtremes) {
        SCOPED_TRACE(extreme);
        const std::string line = "\"" + std::string(v.name) + "\"=" + extreme + "\n";
        std::string file = "Windows Registry Editor Version 5.00\n\n" + program;
        if (std::string(v.name) != "FontName") file += "\"FontName\"=\"DejaVu Sans\"\n";
        file += v.makerKey ? "\n[HKEY_CURRENT_USER\\Software\\Quillmere]\n" + line : line;
        testsupport::WriteWhole(dir_ / "config" / "pelmora" / "registry.reg", file);
        const ScriptRun run = testsupport::RunPelmoraScript(
            dir_,
            "click 1\ncommand 40006\nstate\nclick 2\ncommand 119\nclick 2\ncommand 116\nclick 2\n"
            "key NEXT\nkey END\ncommand 117\nclick 1\nstate\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.states.size(), 2u) << run.out;
        EXPECT_EQ(run.states[0].at("ActiveWindow"), "Choose Font");
        const std::set<std::string> bases = {"97", "128", "224", "1488"};
        EXPECT_TRUE(bases.count(run.state.at("CodeBase"))) << run.state.at("CodeBase");
        const int size = std::stoi(run.state.at("FontSize"));
        EXPECT_LE(std::abs(size), 1024);
        const int lesson = std::stoi(run.state.at("Lesson"));
        EXPECT_TRUE(lesson >= 1 && lesson <= 18) << lesson;
        const int top = std::stoi(run.state.at("TopRow"));
        EXPECT_TRUE(top >= 0 && top <= std::stoi(run.state.at("MaxTopRow"))) << top;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryValue, StoredExtremesTest, ::testing::ValuesIn(kValues),
                         [](const ::testing::TestParamInfo<Value>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
