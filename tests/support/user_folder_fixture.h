// A folder of one test's own, /tmp/<prefix>-XXXXXX, named by one of the user's folder variables
// (XDG_CONFIG_HOME, XDG_CACHE_HOME) for as long as it lives, so the settings file or the cache
// the code under test finds is the test's alone. At its end the variable is unset and the
// folder removed with everything in it. Held as a member of a fixture, it is made before SetUp
// and removed after TearDown.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class TemporaryUserFolder {
  public:
    TemporaryUserFolder(const char* variable, const char* prefix) : variable_(variable) {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return;
        path_ = pattern;
        setenv(variable_, path_.c_str(), 1);
    }
    ~TemporaryUserFolder() {
        if (path_.empty()) return;
        unsetenv(variable_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryUserFolder(const TemporaryUserFolder&) = delete;
    TemporaryUserFolder& operator=(const TemporaryUserFolder&) = delete;

    // The folder; "" when it could not be made (a fixture asserts it in SetUp).
    const std::string& Path() const { return path_; }

  private:
    const char* variable_;
    std::string path_;
};

}  // namespace testsupport
