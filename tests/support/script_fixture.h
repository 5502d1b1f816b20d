// A fixture for tests that run build/pelmora-script: each test gets a private folder of its own
// (MakePrivateFolder), removed with everything in it at its end. Base is ::testing::Test, or
// ::testing::TestWithParam<T> for a table of runs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "tests/support/script_driver.h"

namespace testsupport {

template <typename Base = ::testing::Test>
class ScriptRunTest : public Base {
  protected:
    explicit ScriptRunTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        dir_ = MakePrivateFolder(prefix_);
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::filesystem::path RegistryFile() const {
        return dir_ / "config" / "pelmora" / "registry.reg";
    }
    ScriptRun Run(const std::string& script) { return RunPelmoraScript(dir_, script); }

    std::filesystem::path dir_;

  private:
    std::string prefix_;
};

}  // namespace testsupport
