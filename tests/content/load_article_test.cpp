// LoadArticle over the real resource table, with resources registered by the test: the id
// arithmetic, the failure codes and the header checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/article_store.h"
#include "platform/resources.h"
#include "tests/content/box_watch.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A resource holding "hello" as five literal bytes.
const Bytes kHello = {0, 13, 0, 7, 0, 7, 0, 5, 0, 5, 'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0};
// The first word, high byte first, is 11: the 7 payload bytes after the six-byte header plus the 4
// closing zeros. The payload opens with its own packed and unpacked lengths, both 3.
const Bytes kIndexBytes = {0, 11, 0, 1, 0, 255, 0, 3, 0, 3, 'i', 'd', 'x', 0, 0, 0, 0};
// The inner header promises 9 bytes from a packed length of 2, so the stream runs out after "hi".
const Bytes kShort = {0, 10, 0, 9, 0, 9, 0, 2, 0, 9, 'h', 'i', 0, 0, 0, 0};
// Three bytes cannot hold the six-byte outer header.
const Bytes kTiny = {0, 1, 0};
// Claims a payload far longer than it is; the loader must stay inside the resource.
const Bytes kOverlong = {0xFF, 0xFF, 0, 4, 0, 4, 0xFF, 0xFF, 0, 2, 'o', 'k'};

class LoadArticleTest : public testing::Test {
  protected:
    void SetUp() override {
        // Static, like the byte vectors it points into, so the registered pointers stay valid
        // after SetUp returns.
        static const ResourceEntry entries[] = {
            {10, 1007, kHello.data(), kHello.size()},
            {10, 32767, kIndexBytes.data(), kIndexBytes.size()},
            {10, 1008, kShort.data(), kShort.size()},
            {10, 1009, kTiny.data(), kTiny.size()},
            {10, 1010, kHello.data(), 0},
            {10, 1011, kOverlong.data(), kOverlong.size()},
            {2, 1012, kHello.data(), kHello.size()},  // a bitmap, not RT_RCDATA
        };
        RegisterResources(entries, std::size(entries));
    }
    void TearDown() override {
        // Type and id together name a resource, so the bitmap is removed separately. An entry
        // added in SetUp must be removed here too, or it stays registered for later tests.
        for (WORD id : {1007, 32767, 1008, 1009, 1010, 1011}) UnregisterResource(10, id);
        UnregisterResource(2, 1012);
    }
    // Built with the fixture, so it is the screen backend before a test body runs and a message
    // box gets its Enter instead of waiting.
    BoxWatch watch_;
};

TEST_F(LoadArticleTest, Numbers) {
    // An article's resource id is 1000 + n cut to 16 bits: 7 + 65536 gives 66543, which becomes
    // 1007. An error of -7 means that no code was written, which holds for success and also for
    // zero and negative numbers, although those return null.
    const struct {
        const char* name;
        int n;
        std::string text;  // empty: fails with code
        int error;
    } cases[] = {
        {"article 7", 7, "hello", -7},
        {"the index by its number", kIndexArticleNumber, "idx", -7},
        {"id cut to 16 bits", 7 + 65536, "hello", -7},
        {"no such article", 19, "", LoadNoResource},
        {"a resource of another type", 12, "", LoadNoResource},
        {"the index id itself is not an article number", 32767, "", LoadNoResource},
        {"empty resource", 10, "", LoadNoMemory},
        {"resource shorter than its header", 9, "", LoadBadHeader},
        {"stream shorter than its output", 8, "", LoadShortStream},
        {"header claiming more than the resource", 11, "ok", -7},
        {"zero", 0, "", -7},
        {"negative", -3, "", -7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One watch serves all the cases, so lines from an earlier box must go before the count
        // below.
        watch_.lines.clear();
        int error = -7;
        unsigned char* doc = LoadArticle(c.n, &error);
        EXPECT_EQ(error, c.error);
        if (c.text.empty()) {
            EXPECT_EQ(doc, nullptr);
        } else {
            ASSERT_NE(doc, nullptr);
            // Reading the document as a C string relies on the zero bytes that the decoder leaves
            // after the output.
            EXPECT_EQ(std::string(reinterpret_cast<char*>(doc)), c.text);
        }
        EXPECT_EQ(watch_.lines.size(), c.error == LoadShortStream ? 1u : 0u);
        std::free(doc);
    }
}

TEST_F(LoadArticleTest, ErrorPointerIsOptional) {
    unsigned char* doc = LoadArticle(7, nullptr);
    ASSERT_NE(doc, nullptr);
    std::free(doc);
    // The failure path must cope with a null pointer as well, as it has a code to report.
    EXPECT_EQ(LoadArticle(19, nullptr), nullptr);
}

}  // namespace
