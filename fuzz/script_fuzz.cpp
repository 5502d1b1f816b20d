// The script parser over arbitrary text: it must accept or report a line, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScriptSteps steps;
    int line = 0;
    std::string error;
    ParseScript(std::string(reinterpret_cast<const char*>(data), size), &steps, &line, &error);
    return 0;
}
