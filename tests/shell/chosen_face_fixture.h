// A private folder for a test's runs of build/pelmora-script, with settings an earlier run
// would have left: a face chosen, so no first-run Choose Font stands in front.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/script_driver.h"

namespace shell_test {

class ChosenFaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testsupport::MakePrivateFolder("pelmora-shell");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::filesystem::path RegistryFile() const {
        return dir_ / "config" / "pelmora" / "registry.reg";
    }
    // The value lines under the program's key, after the face.
    void Store(const std::string& values) {
        testsupport::WriteWhole(RegistryFile(),
                                "Windows Registry Editor Version 5.00\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)]\n"
                                "\"FontName\"=\"DejaVu Sans\"\n" +
                                    values);
    }
    testsupport::ScriptRun Run(const std::string& script) {
        return testsupport::RunPelmoraScript(dir_, script);
    }

    std::filesystem::path dir_;
};

}  // namespace shell_test
