// A writer killed with SIGKILL at any moment leaves the file whole: the one before a write or
// the one after it, never a torn one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/registry/internal/reg_text.h"
#include "tests/platform/registry/registry_fixture.h"

namespace {

// Each write stores a generation number twice, in a DWORD and in every byte of a binary value
// large enough that writing it takes many system calls; a torn file cannot agree with itself.
constexpr std::size_t kPayloadBytes = 256 * 1024;

// Tells the parent through readyFd once the first generation is whole, then writes on.
[[noreturn]] void WriteForever(int readyFd) {
    for (DWORD gen = 1;; ++gen) {
        RegistryTest::SetValue(kSettingsKey, u"Payload", REG_BINARY,
                               std::vector<BYTE>(kPayloadBytes, static_cast<BYTE>(gen)));
        RegistryTest::SetValue(kSettingsKey, u"Generation", REG_DWORD,
                               {BYTE(gen), BYTE(gen >> 8), BYTE(gen >> 16), BYTE(gen >> 24)});
        if (gen == 1) {
            char one = 1;
            if (write(readyFd, &one, 1) != 1) _exit(1);
        }
    }
}

TEST_F(RegistryTest, SigkillDuringWritesLeavesAWholeFile) {
    WriteFile(
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Other]\n\"Keep\"=\"me\"\n\n");
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    for (int round = 0; round < 40; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteForever(ready[1]);
        close(ready[1]);
        // The kill lands at a random moment after the first whole write, among later ones.
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "round " << round << ": the writer failed";
        close(ready[0]);
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string text = ReadFile();
        regtext::ParseReport report;
        regtext::Document doc = regtext::Parse(text, &report);
        ASSERT_TRUE(report.header) << "round " << round;
        ASSERT_EQ(report.rejectedLines, 0u) << "round " << round;
        ASSERT_TRUE(regtext::Format(doc) == text)
            << "round " << round << ": the file is not exactly one whole write (" << text.size()
            << " bytes)";
        regtext::Key* other = regtext::FindKey(doc, u"HKEY_CURRENT_USER\\Other");
        ASSERT_NE(other, nullptr) << "round " << round;
        ASSERT_NE(regtext::FindValue(*other, u"Keep"), nullptr);

        regtext::Key* key =
            regtext::FindKey(doc, u"HKEY_CURRENT_USER\\Software\\Quillmere\\Pelmora (Vowels)");
        ASSERT_NE(key, nullptr) << "round " << round;
        regtext::Value* payload = regtext::FindValue(*key, u"Payload");
        regtext::Value* number = regtext::FindValue(*key, u"Generation");
        ASSERT_NE(payload, nullptr) << "round " << round;
        ASSERT_NE(number, nullptr) << "round " << round;
        ASSERT_EQ(payload->data.size(), kPayloadBytes);
        BYTE gen = payload->data[0];
        for (BYTE b : payload->data) ASSERT_EQ(b, gen) << "round " << round;
        // The payload of generation n is written before its number: either equal or one ahead.
        BYTE stored = number->data[0];
        ASSERT_TRUE(stored == gen || static_cast<BYTE>(stored + 1) == gen)
            << "payload " << int(gen) << ", number " << int(stored);
        // The next child starts from this file, as a program started after a crash would.
    }
}

}  // namespace
