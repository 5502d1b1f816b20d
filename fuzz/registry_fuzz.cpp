// Feeds arbitrary bytes to the .reg parser. Beyond not crashing, whatever it reads must write
// back to text that reads as the same document: the file the program rewrites is stable. And
// the name tables the registry looks through find every key, every path above one and every
// value as going through the document does.
#include <cstdlib>
#include <string_view>

#include "platform/registry/internal/reg_index.h"
#include "platform/registry/internal/reg_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    regtext::ParseReport report;
    regtext::Document doc;
    regtext::DocumentIndex handed(doc);  // with the tables the parser made
    doc = regtext::Parse(input, &report, &handed);
    std::string once = regtext::Format(doc);
    regtext::ParseReport again;
    std::string twice = regtext::Format(regtext::Parse(once, &again));
    if (twice != once || again.rejectedLines != 0 || !again.header) std::abort();

    regtext::DocumentIndex made(doc);  // made at the first look-up
    for (regtext::DocumentIndex* index : {&handed, &made}) {
        for (regtext::Key& key : doc.keys) {
            if (index->FindKey(key.path) != regtext::FindKey(doc, key.path)) std::abort();
            if (!index->HasKeyOrBelow(key.path)) std::abort();
            const std::u16string_view path = key.path;
            for (std::size_t at = path.find(u'\\'); at != std::u16string_view::npos;
                 at = path.find(u'\\', at + 1))
                if (!index->HasKeyOrBelow(path.substr(0, at))) std::abort();
            for (regtext::Value& value : key.values)
                if (index->FindValue(key, value.name) != regtext::FindValue(key, value.name))
                    std::abort();
        }
    }
    return 0;
}
