// Choose Font's face list across runs: a run after the first lists the same faces as measuring
// them does without opening a face file, and a cache file that is damaged, made under another
// state or not a plain file is not believed: the faces are measured again and the file made
// anew.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/internal/face_cache.h"
#include "platform/gdi/internal/face_list_cache.h"
#include "platform/text.h"
#include "tests/support/user_folder_fixture.h"

namespace {

// Each face EnumFontsW hands out, as the bytes of its LOGFONTW and TEXTMETRICW.
std::vector<std::string> Listed() {
    std::vector<std::string> all;
    EnumFontsW(
        nullptr, nullptr,
        [](const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD, LPARAM data) {
            std::string bytes(reinterpret_cast<const char*>(lf), sizeof *lf);
            bytes.append(reinterpret_cast<const char*>(tm), sizeof *tm);
            reinterpret_cast<std::vector<std::string>*>(data)->push_back(bytes);
            return 1;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class FaceListTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(cache_.Path().empty());
        ForgetListedFaces();
        measured_ = Listed();
        ASSERT_FALSE(measured_.empty());
        path_ = FaceListPath();
        ASSERT_FALSE(path_.empty());
    }
    void TearDown() override { ForgetListedFaces(); }
    // A new run's list, and whether it opened any face file.
    std::vector<std::string> NewRun(bool* opened) {
        ForgetListedFaces();
        const int before = FaceFilesOpened();
        std::vector<std::string> faces = Listed();
        *opened = FaceFilesOpened() != before;
        return faces;
    }
    testsupport::TemporaryUserFolder cache_{"XDG_CACHE_HOME", "face-list"};
    std::string path_;
    std::vector<std::string> measured_;
};

TEST_F(FaceListTest, ALaterRunListsTheSameFacesWithoutOpeningOne) {
    struct stat st;
    ASSERT_EQ(lstat(path_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << "only the user reads it";
    const std::string folder = path_.substr(0, path_.rfind('/'));
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    for (int run = 0; run < 2; ++run) {
        bool opened = true;
        EXPECT_EQ(NewRun(&opened), measured_) << run;
        EXPECT_FALSE(opened) << run;
    }
}

TEST_F(FaceListTest, ABadOrStaleFileIsMeasuredAgainAndMadeAnew) {
    const std::string good = ReadAll(path_);
    ASSERT_FALSE(good.empty());
    std::vector<ListedFace> faces;
    ASSERT_TRUE(ReadFaceList(path_, FaceListState(), &faces));
    ASSERT_EQ(faces.size(), measured_.size());
    // Another face's metrics under another name, as a changed file would give them.
    ListedFace planted = faces.back();
    std::memcpy(planted.logFont.lfFaceName, u"Planted", sizeof u"Planted");
    planted.metrics.tmHeight += 7;

    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"empty", [&] { WriteAll(path_, ""); }},
        {"cut short", [&] { WriteAll(path_, good.substr(0, good.size() - 9)); }},
        {"one byte changed",
         [&] {
             std::string bad = good;
             bad[bad.size() / 2] ^= 0x20;
             WriteAll(path_, bad);
         }},
        {"made under another state",
         [&] {
             std::vector<ListedFace> changed = faces;
             changed.front().metrics.tmHeight += 3;
             ASSERT_TRUE(WriteFaceList(path_, FaceListState() + "x", changed));
         }},
        {"a link to a good file",
         [&] {
             WriteAll(path_ + ".elsewhere", good);
             unlink(path_.c_str());
             ASSERT_EQ(symlink((path_ + ".elsewhere").c_str(), path_.c_str()), 0);
         }},
        {"a face fontconfig does not list",
         [&] {
             std::vector<ListedFace> more = faces;
             more.push_back(planted);
             ASSERT_TRUE(WriteFaceList(path_, FaceListState(), more));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        bool opened = false;
        EXPECT_EQ(NewRun(&opened), measured_);
        if (std::string(c.what) != "a face fontconfig does not list") {
            EXPECT_TRUE(opened) << "measured again";
        }
        EXPECT_EQ(NewRun(&opened), measured_);
        EXPECT_FALSE(opened) << "the file was made anew";
        unlink(path_.c_str());
        WriteAll(path_, good);
    }
}

}  // namespace
