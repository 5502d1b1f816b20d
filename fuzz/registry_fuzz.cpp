// Feeds arbitrary bytes to the .reg parser. Beyond not crashing, whatever it reads must write
// back to text that reads as the same document: the file the program rewrites is stable.
#include <cstdlib>
#include <string_view>

#include "platform/registry/reg_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    regtext::ParseReport report;
    regtext::Document doc = regtext::Parse(input, &report);
    std::string once = regtext::Format(doc);
    regtext::ParseReport again;
    std::string twice = regtext::Format(regtext::Parse(once, &again));
    if (twice != once || again.rejectedLines != 0 || !again.header) std::abort();
    return 0;
}
