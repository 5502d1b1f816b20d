// The pelmora-content command line: pack, unpack, dump and check on fixture files, and the exit
// status and one-line message of every damaged resource.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/pelmora-content/hebrew_text.h"

namespace {

namespace fs = std::filesystem;

// Runs the built program as a separate process on files in a temporary folder and checks its exit
// status, its output and the files it leaves. ToolTest gives each test a folder; Tool sends both
// output streams to files there and reads them back into a ToolRun, so each run overwrites the
// capture of the one before. Tests often feed one command's result to the next, as from pack to
// unpack to dump.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

class ToolTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep apart tests that run at the same time in different
        // processes.
        dir_ = fs::temp_directory_path() /
               ("content-tool-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and a reused process id could meet its
        // files here.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    void Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the tool is started. Binary mode keeps zero bytes and line ends as given.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, with no failure reported, so a test
    // must make sure that the text it compares with is not empty.
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    ToolRun Tool(const std::string& args) const {
        const std::string out = Path("stdout"), err = Path("stderr");
        const std::string command =
            std::string(PELMORA_CONTENT_PATH) + " " + args + " >" + out + " 2>" + err;
        const int raw = std::system(command.c_str());
        // A command that did not end by exiting gives -1, a status no test expects.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read("stdout"), Read("stderr")};
    }

    fs::path dir_;
};

// שָׁלוֹם with its marks in canonical order, the order dump writes them in.
const std::string kWord = "\xD7\xA9\xD6\xB8\xD7\x81\xD7\x9C\xD7\x95\xD6\xB9\xD7\x9D";

// A title and three paragraphs, the fewest an article may have, each with its number word. The
// digits in the first and the brackets in the third must survive reversal and mirroring.
std::string Article() {
    return kWord + "\n\n\xD7\x90. " + kWord + " 1948\n\n\xD7\x91. " + kWord + "\n\n\xD7\x92. " +
           kWord + " (" + kWord + ")\n";
}

TEST_F(ToolTest, PackUnpackDump) {
    Write("05.txt", Article());
    ToolRun r = Tool("pack " + Path("05.txt") + " -o " + Path("05.bin") + " -v");
    ASSERT_EQ(r.status, 0) << r.err;
    // The word is 5 codes, as its shin dot and its holam merge with their letters. With two bytes
    // before each text and a zero after it, the records take 8, 16, 11 and 19 bytes, and the three
    // end bytes make 57.
    EXPECT_NE(r.err.find("57 bytes -> "), std::string::npos) << r.err;  // the ratio, asked for
    const std::string res = Read("05.bin");
    // Five 16-bit fields and the four closing zero bytes make 14 before any packed data.
    ASSERT_GE(res.size(), 14u);
    EXPECT_EQ(static_cast<unsigned char>(res[3]), 5);  // the article number, twice
    EXPECT_EQ(static_cast<unsigned char>(res[5]), 5);

    r = Tool("unpack " + Path("05.bin"));
    ASSERT_EQ(r.status, 0) << r.err;
    // The unpacked length is the fifth field, bytes 8 and 9, high byte first.
    const int unpacked =
        static_cast<unsigned char>(res[8]) * 256 + static_cast<unsigned char>(res[9]);
    EXPECT_EQ(static_cast<int>(r.out.size()), unpacked);
    // A document opens with the Attributes byte of its title record.
    EXPECT_EQ(static_cast<unsigned char>(r.out[0]), 0xDC);

    Write("05.doc", r.out);
    // dump takes the packed resource and the bare document alike, and must show the same text for
    // both.
    for (const std::string& input : {Path("05.bin"), Path("05.doc")}) {
        r = Tool("dump " + input);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("text: " + kWord + "\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("text: \xD7\x90. " + kWord + " 1948\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("(" + kWord + ")"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("(title)"), std::string::npos);
    }
}

TEST_F(ToolTest, IndexAndCheck) {
    Write("01.txt", Article());
    Write("02.txt", Article());
    Write("index.txt", "# the order of the articles\n01.txt\n02.txt\n");
    ToolRun r = Tool("pack " + Path("index.txt") + " -o " + Path("index.bin"));
    ASSERT_EQ(r.status, 0) << r.err;
    r = Tool("dump " + Path("index.bin"));
    ASSERT_EQ(r.status, 0) << r.err;
    // The id is 0x4000 with the record number in its low bits, so article 2 is 0x4002.
    EXPECT_NE(r.out.find("id 0x4002 style 0x81 level 1: article 2"), std::string::npos) << r.out;

    // Two articles where the program needs eighteen: the round trip passes, the count does not.
    r = Tool("check " + dir_.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("02.txt"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("lists 2 articles, the program has 18"), std::string::npos) << r.err;
}

TEST_F(ToolTest, PackErrorsNameThePosition) {
    // The x has no ReaderCode either, but paragraphs are counted before they are converted, so the
    // count is the error reported, at the title's line.
    Write("03.txt", kWord + "\n\n\xD7\x90. x\n");
    ToolRun r = Tool("pack " + Path("03.txt") + " -o " + Path("03.bin"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("03.txt:1:1: 1 paragraphs"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("03.bin")));

    // The contents are valid, so only the number in the name can be refused.
    Write("19.txt", Article());
    r = Tool("pack " + Path("19.txt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("named 01.txt to 18.txt"), std::string::npos) << r.err;

    // Index record n opens article n: an entry out of its place would show one title and open
    // another article.
    Write("01.txt", Article());
    Write("02.txt", Article());
    Write("index.txt", "# order\n02.txt\n01.txt\n");
    r = Tool("pack " + Path("index.txt") + " -o " + Path("index.bin"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("index.txt:2:1: entry 1 must name article 1 (01.txt)"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(Path("index.bin")));

    r = Tool("pack " + Path("missing.txt"));
    EXPECT_EQ(r.status, 1);
    // An unknown or absent command ends with 64, distinct from 1 for failed work and 2 to 5 for a
    // damaged resource.
    r = Tool("frobnicate");
    EXPECT_EQ(r.status, 64);
    r = Tool("");
    EXPECT_EQ(r.status, 64);
}

TEST_F(ToolTest, DamagedResourcesGiveTheLoaderCode) {
    // Takes integers so that zero bytes and values above 127 can be listed as they are.
    auto bytes = [](std::initializer_list<int> v) {
        std::string s;
        for (int b : v) s += static_cast<char>(b);
        return s;
    };
    const struct {
        const char* name;
        std::string resource;
        int status;
    } cases[] = {
        {"empty file", "", 2},
        {"payload below five bytes", bytes({0, 4, 0, 1, 0, 1, 0, 2, 0, 2}), 3},
        {"prefix only", bytes({0, 9, 0, 1}), 3},
        {"packed length 0", bytes({0, 6, 0, 1, 0, 1, 0, 0, 0, 2, 'h', 'i'}), 3},
        {"unpacked length 0", bytes({0, 6, 0, 1, 0, 1, 0, 2, 0, 0, 'h', 'i'}), 4},
        {"stream too short", bytes({0, 6, 0, 1, 0, 1, 0, 2, 0, 9, 'h', 'i'}), 5},
        {"reference before the start", bytes({0, 6, 0, 1, 0, 1, 0, 2, 0, 9, 0xBF, 0xFF}), 5},
        {"payload length beyond the file", bytes({0xFF, 0xFF, 0, 1, 0, 1, 0, 9, 0, 9, 'h'}), 5},
    };
    for (const auto& c : cases) {
        Write("bad.bin", c.resource);
        ToolRun r = Tool("unpack " + Path("bad.bin"));
        EXPECT_EQ(r.status, c.status) << c.name;
        // Nothing may reach standard output before the resource has proved whole, or a pipe would
        // receive part of a document.
        EXPECT_TRUE(r.out.empty()) << c.name;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find("damaged resource (code " + std::to_string(c.status) + ")"),
                  std::string::npos)
            << c.name << ": " << r.err;
    }
    // A missing file is 1, whereas an existing but empty one is 2.
    ToolRun r = Tool("unpack " + Path("does-not-exist"));
    EXPECT_EQ(r.status, 1);
}

TEST_F(ToolTest, PackWritesOnlyPlainFilesAndLeavesNothingBehind) {
    Write("01.txt", Article());
    const std::string source = Path("01.txt");
    // Without -o the resource goes to standard output; these bytes are the reference for the files
    // below.
    const std::string packed = Tool("pack " + source).out;
    // Without this check an output file that is missing, and so reads as empty, could match an
    // empty reference.
    ASSERT_FALSE(packed.empty());
    fs::create_directories(dir_ / "folder");
    // A relative target is resolved from the link's own folder. target.bin does not exist yet, so
    // pack has to create it through the link.
    fs::create_symlink("target.bin", dir_ / "dangling.bin");
    Write("real.bin", "old");
    fs::create_symlink("real.bin", dir_ / "link.bin");
    fs::create_directories(dir_ / "out");
    struct Case {
        const char* name;
        std::string output;
        int exitCode;
        std::string written;  // the file that must then hold the packed bytes
    };
    const Case cases[] = {
        {"a device", "/dev/null", 1, ""},
        {"a folder", Path("folder"), 1, ""},
        {"no such folder", Path("none/x.bin"), 1, ""},
        {"a link to a file", Path("link.bin"), 0, "real.bin"},
        {"a dangling link", Path("dangling.bin"), 0, "target.bin"},
        {"a new file", Path("out/new.bin"), 0, "out/new.bin"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Tool("pack " + source + " -o " + c.output);
        EXPECT_EQ(run.status, c.exitCode) << c.name << ": " << run.err;
        if (!c.written.empty()) {
            EXPECT_EQ(Read(c.written), packed) << c.name;
        }
        if (c.exitCode != 0) {
            EXPECT_NE(run.err.find("cannot write"), std::string::npos) << c.name;
        }
    }
    // Renaming a finished file over the link would give the right bytes but replace the link
    // itself.
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.bin")) << "a link stays a link";
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.bin"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    int entries = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
        // Searching at position 0 only finds names that begin with a dot, the form of temporary
        // name this check looks for.
        EXPECT_EQ(entry.path().filename().string().rfind('.', 0), std::string::npos)
            << "a temporary file was left: " << entry.path();
        ++entries;
    }
    // An empty walk would pass the loop without checking anything.
    EXPECT_GT(entries, 0);
}

TEST_F(ToolTest, UnpackReadsStandardInput) {
    // The explicit length 12 is needed because the literal holds zero bytes. The stream is the two
    // literals "hi", with both lengths 2, and unpack accepts it without the four closing zeros
    // that pack writes.
    Write("ok.bin", std::string("\0\x06\0\x01\0\x01\0\x02\0\x02hi", 12));
    ToolRun r = Tool("unpack - <" + Path("ok.bin"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "hi");
}

}  // namespace
