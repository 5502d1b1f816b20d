// A private folder for a test's runs of build/pelmora-script, with settings an earlier run
// would have left: a face chosen, so no first-run Choose Font stands in front.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/script_driver.h"
#include "tests/support/script_fixture.h"

namespace shell_test {

class ChosenFaceTest : public testsupport::ScriptRunTest<> {
  protected:
    ChosenFaceTest() : ScriptRunTest("pelmora-shell") {}

    // The value lines under the program's key, after the face.
    void Store(const std::string& values) {
        testsupport::StoreSettings(dir_, "\"FontName\"=\"DejaVu Sans\"\n" + values);
    }
};

}  // namespace shell_test
