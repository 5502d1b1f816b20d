// pelmora-content: builds the article and index resources from their UTF-8 sources, and takes
// them apart again. Start reading at main(); each command is one function.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "content/article_store.h"
#include "content/palmdoc.h"
#include "pelmora_version.h"
#include "tools/pelmora-content/article_source.h"
#include "tools/pelmora-content/document_dump.h"
#include "tools/pelmora-content/reading_order.h"

namespace {

namespace fs = std::filesystem;

// For failures of the tool itself. Unpack and Dump return the loader's own code instead when a
// resource is damaged.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 64;
// The header numbers that mark an index. An article carries its own number twice, so article 1 has
// 1 and 1 and is told apart by the second number.
constexpr int kIndexFirstNumber = 1;
constexpr int kIndexSecondNumber = 255;

const char kUsage[] =
    "usage: pelmora-content pack SOURCE [-o OUT] [-v]   NN.txt becomes article NN, index.txt the\n"
    "                                            index; -v reports the compression ratio\n"
    "       pelmora-content unpack FILE|-            resource bytes in, document bytes out\n"
    "       pelmora-content dump FILE|- [--index|--article]   resource or document, readable\n"
    "       pelmora-content check [DIR]              round trip of every source in DIR\n"
    "       pelmora-content --help | --version\n";

bool ReadInput(const std::string& name, Codes* bytes) {
    std::string data;
    if (name == "-") {
        data.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(name, std::ios::binary);
        // Only a file that cannot be opened fails here; an empty one gives an empty vector, which
        // UnpackBytes reports.
        if (!in) return false;
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Each char becomes an unsigned byte, so a negative char of -1 is stored as 255.
    bytes->assign(data.begin(), data.end());
    return true;
}

// Writes bytes to standard output ("-" or no name) or to the file name. A name that is a link
// is written through to the file it names; anything there but a plain file (a folder, a device,
// a FIFO) is refused. The file is replaced whole through a temporary file beside it, which is
// removed again when anything fails.
bool WriteOutput(const std::string& name, const Codes& bytes, std::string* why) {
    // Pack passes an empty name when no -o was given, which is why both spellings mean standard
    // output.
    if (name.empty() || name == "-") {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return std::fflush(stdout) == 0;
    }
    std::error_code ec;
    fs::path target = name;
    // Follow the links (a dangling one included) to the file they name, as a plain open would.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
        const fs::path next = fs::read_symlink(target, ec);
        // A relative link counts from the folder of the link, not from the working folder: out/a
        // naming ../b leads to out/../b.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    const fs::file_status status = fs::status(target, ec);
    // A missing target passes, as it is about to be created.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        *why = "not a plain file";
        return false;
    }
    // The temporary file must be in the target's own folder because rename cannot move a file
    // between file systems. mkstemp writes the real name over the X's, so the string has to be
    // modifiable.
    std::string temporary = (target.parent_path().empty() ? fs::path(".") : target.parent_path()) /
                            ("." + target.filename().string() + ".XXXXXX");
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        // write may take fewer bytes than asked, so the loop goes on from done until all are
        // written or a call gives nothing.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // The new file keeps the mode an ordinary new file would get.
    const mode_t mask = umask(0);
    // The mask can be read only by setting it, so the old value is put back at once.
    umask(mask);
    // mkstemp makes a file that only its owner can use. With a mask of 022 this gives 0644.
    ok = ok && fchmod(fd, 0666 & ~mask) == 0;
    // close stands first so that it runs even after an earlier failure, and its own error counts
    // as well.
    ok = close(fd) == 0 && ok;
    // Until this point the target is untouched, and a reader sees either the old file or the whole
    // new one.
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    // The message is taken before unlink, which could overwrite errno.
    if (!ok) {
        *why = std::strerror(errno);
        unlink(temporary.c_str());
    }
    return ok;
}

bool IsIndexSource(const std::string& path) {
    // Only the last part of the path counts, so a folder named index.txt does not make its files
    // an index.
    const std::size_t slash = path.find_last_of('/');
    return (slash == std::string::npos ? path : path.substr(slash + 1)) == "index.txt";
}

// The decoded document of resource bytes, with the loader's checks and failure codes.
int UnpackBytes(const Codes& resource, Codes* document, std::string* why) {
    if (resource.empty()) {
        *why = "the resource is empty";
        return LoadNoMemory;
    }
    // The length is stored high byte first: 0x01 0x2C is 300. With fewer than two bytes it counts
    // as 0.
    int payload = resource.size() >= 2 ? resource[0] * 256 + resource[1] : 0;
    const int available = resource.size() > kResourcePrefixBytes
                              ? static_cast<int>(resource.size()) - kResourcePrefixBytes
                              : 0;
    // The stated length may exceed what the file holds, so it is cut to the bytes after the
    // prefix.
    if (payload > available) payload = available;
    int packed = 0, unpacked = 0;
    // With nothing after the prefix, p stays at the start so as not to point past the end, and
    // payload is then 0.
    const std::uint8_t* p = resource.data() + (available > 0 ? kResourcePrefixBytes : 0);
    const int code = ReadPayloadHeader(p, payload, &packed, &unpacked);
    if (code != 0) {
        *why = code == LoadBadHeader
                   ? "the payload is shorter than 5 bytes or its packed length is 0"
                   : "the unpacked length is 0";
        return code;
    }
    // The decoder writes straight into this buffer, so it must have its full length beforehand.
    document->assign(static_cast<std::size_t>(unpacked), 0);
    const PalmDocResult r =
        DecodePalmDoc(p + kPayloadHeaderBytes, packed, document->data(), unpacked);
    // A short stream is a failure, although document then still holds the bytes decoded so far,
    // followed by zeros.
    if (r.Produced < unpacked) {
        *why = "the stream ended after " + std::to_string(r.Produced) + " of " +
               std::to_string(unpacked) + " bytes";
        return LoadShortStream;
    }
    // Leftover bytes are only noted: why is set but the result is still 0. CheckSource treats the
    // note as a failure, while Unpack and Dump look at the code alone.
    if (r.Consumed != packed) {
        *why = "the stream has " + std::to_string(packed - r.Consumed) + " bytes left over";
    }
    return 0;
}

// A resource (its header fits its size) or a decoded document as it is.
bool LooksLikeResource(const Codes& bytes) {
    // The first two bytes must equal the size less 6. A file of 306 bytes starting 0x01 0x2C fits,
    // as 256 + 44 = 300. The minimum size is tested first and also covers the header bytes that
    // Dump prints.
    return bytes.size() >= 10 && bytes[0] * 256 + bytes[1] == static_cast<int>(bytes.size()) - 6;
}

bool LoadSource(const std::string& path, ArticleSource* article) {
    std::string error;
    if (!ReadArticleSource(path, article, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

bool LoadIndex(const std::string& path, std::vector<ArticleSource>* articles) {
    std::vector<std::string> files;
    std::string error;
    if (!ReadIndexSource(path, &files, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    for (const std::string& f : files) {
        // The article is loaded in place in the vector. When a load fails, the vector keeps the
        // articles so far, and the callers give up.
        articles->emplace_back();
        if (!LoadSource(f, &articles->back())) return false;
    }
    return true;
}

// The document and the two header numbers of one source file.
bool BuildDocument(const std::string& path, Codes* document, int* first, int* second) {
    // The index is tested first because its name has no article number.
    if (IsIndexSource(path)) {
        std::vector<ArticleSource> articles;
        if (!LoadIndex(path, &articles)) return false;
        *document = BuildIndexDocument(articles);
        *first = kIndexFirstNumber;
        *second = kIndexSecondNumber;
        return true;
    }
    const int n = ArticleNumberFromPath(path);
    // Checked before the source is opened, so a wrongly named file is reported by its name and not
    // by its contents.
    if (n < 1 || n > kArticleCount) {
        std::fprintf(stderr, "%s: an article file is named 01.txt to 18.txt\n", path.c_str());
        return false;
    }
    ArticleSource article;
    if (!LoadSource(path, &article)) return false;
    *document = BuildArticleDocument(article);
    *first = *second = n;
    return true;
}

int Pack(const std::vector<std::string>& args) {
    std::string source, output;
    bool verbose = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-v") {
            verbose = true;
        } else if (args[i] == "-o" && i + 1 < args.size()) {
            // The step past the value keeps the loop from taking the output name as the source.
            output = args[++i];
        } else if (source.empty()) {
            source = args[i];
        } else {
            std::fputs(kUsage, stderr);
            return kExitUsage;
        }
    }
    if (source.empty()) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    Codes document, resource;
    int first = 0, second = 0;
    // BuildDocument has already printed the reason, so nothing more is said here.
    if (!BuildDocument(source, &document, &first, &second)) return kExitFailure;
    std::string error;
    if (!BuildResource(document, first, second, &resource, &error)) {
        std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
        return kExitFailure;
    }
    std::string why;
    if (!WriteOutput(output, resource, &why)) {
        std::fprintf(stderr, "%s: cannot write: %s\n", output.c_str(), why.c_str());
        return kExitFailure;
    }
    // The report goes to standard error because standard output may be carrying the resource.
    if (verbose) {
        // The packed length is in bytes 6 and 7, high byte first. For 1000 bytes packed into 600
        // the line shows 60.0%.
        const int packed = resource[6] * 256 + resource[7];
        std::fprintf(stderr, "%s: %zu bytes -> %d packed (%.1f%%)\n", source.c_str(),
                     document.size(), packed,
                     100.0 * packed / static_cast<double>(document.size()));
    }
    return 0;
}

int Unpack(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    Codes resource, document;
    if (!ReadInput(args[0], &resource)) {
        std::fprintf(stderr, "%s: cannot read the file\n", args[0].c_str());
        // The exit status is the loader's code for a resource that is not there, in line with the
        // codes returned for damage below.
        return LoadNoResource;
    }
    std::string why;
    const int code = UnpackBytes(resource, &document, &why);
    if (code != 0) {
        std::fprintf(stderr, "%s: damaged resource (code %d): %s\n", args[0].c_str(), code,
                     why.c_str());
        return code;
    }
    return WriteOutput("-", document, &why) ? 0 : kExitFailure;
}

int Dump(const std::vector<std::string>& args) {
    std::string input;
    // -1 leaves the kind to the input, 0 forces an article and 1 an index. When both options are
    // given, the last one holds.
    int forced = -1;
    for (const std::string& a : args) {
        if (a == "--index")
            forced = 1;
        else if (a == "--article")
            forced = 0;
        else if (input.empty())
            input = a;
        else {
            std::fputs(kUsage, stderr);
            return kExitUsage;
        }
    }
    Codes bytes, document;
    if (input.empty() || !ReadInput(input, &bytes)) {
        std::fprintf(stderr, "%s: cannot read the file\n", input.c_str());
        return kExitFailure;
    }
    DocumentKind kind;
    // Both forms are accepted without an option: a resource is unpacked first, and anything else
    // is taken as a document already decoded.
    if (LooksLikeResource(bytes)) {
        std::string why;
        const int code = UnpackBytes(bytes, &document, &why);
        if (code != 0) {
            std::fprintf(stderr, "%s: damaged resource (code %d): %s\n", input.c_str(), code,
                         why.c_str());
            return code;
        }
        const int a = bytes[2] * 256 + bytes[3], b = bytes[4] * 256 + bytes[5];
        std::printf("resource: numbers %d and %d, packed %d, unpacked %zu bytes\n", a, b,
                    bytes[6] * 256 + bytes[7], document.size());
        // The header numbers settle the kind of a resource, so the guess from the bytes is kept
        // for bare documents, which have none.
        kind = (a == kIndexFirstNumber && b == kIndexSecondNumber) ? DocumentKind::Index
                                                                   : DocumentKind::Article;
    } else {
        document = bytes;
        kind = GuessDocumentKind(document);
    }
    // Comes after both branches so that an option overrides the header as well as the guess.
    if (forced >= 0) kind = forced ? DocumentKind::Index : DocumentKind::Article;
    std::fputs(DumpDocument(document, kind).c_str(), stdout);
    return 0;
}

// Packs, unpacks and dumps one source, and compares every text with the source's own.
bool CheckSource(const std::string& path, const std::vector<SourceParagraph>& expected,
                 DocumentKind kind) {
    Codes document, resource, decoded;
    int first = 0, second = 0;
    if (!BuildDocument(path, &document, &first, &second)) return false;
    std::string why;
    if (!BuildResource(document, first, second, &resource, &why)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    const int code = UnpackBytes(resource, &decoded, &why);
    // A result of 0 with a message means leftover bytes in the stream, so the message is tested
    // too.
    if (code != 0 || !why.empty() || decoded != document) {
        std::fprintf(stderr, "%s: the resource does not decode to its document %s\n", path.c_str(),
                     why.c_str());
        return false;
    }
    std::vector<Codes> texts;
    // The counts must agree before the loop, which uses one index for both lists.
    if (!DocumentTexts(decoded, kind, &texts) || texts.size() != expected.size()) {
        std::fprintf(stderr, "%s: the document has %zu texts, the source %zu\n", path.c_str(),
                     texts.size(), expected.size());
        return false;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::u32string back = ReaderCodeToUnicode(texts[i]);
        // The source is normalized first, since the conversion folds some characters on purpose.
        // Comparing with the raw text would report every maqaf that came back as '-'.
        const std::u32string want = NormalizeSource(expected[i].Unicode);
        // Two tests: the Unicode must match, and turning the stored order to reading order and
        // back must give the same bytes.
        if (back != want ||
            ToStoredOrder(ToReadingOrder(ToStoredOrder(texts[i]))) != ToStoredOrder(texts[i])) {
            // Finds the first difference for the message. When only the order test failed, this is
            // the length of the text.
            std::size_t at = 0;
            while (at < back.size() && at < want.size() && back[at] == want[at]) ++at;
            std::fprintf(stderr,
                         "%s: text %zu does not survive the round trip at character %zu\n"
                         "  source: %s\n  back:   %s\n",
                         path.c_str(), i, at, EncodeUtf8(want).c_str(), EncodeUtf8(back).c_str());
            return false;
        }
    }
    // The string is dropped; the call only puts the dump code through every source.
    DumpDocument(decoded, kind);
    // What is left of the resource after its prefix, payload header and trailer is the packed
    // stream.
    const int packed = static_cast<int>(resource.size()) - kResourcePrefixBytes -
                       kPayloadHeaderBytes - kResourceTrailerBytes;
    // Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so the whole path is
    // printed.
    std::printf("%-12s %3zu records %6zu bytes -> %5d packed (%.1f%%)\n",
                path.substr(path.find_last_of('/') + 1).c_str(), texts.size(), document.size(),
                packed, 100.0 * packed / static_cast<double>(document.size()));
    return true;
}

int Check(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    // The default is relative to the working folder, so a check without arguments depends on where
    // it is started.
    const std::string dir = args.empty() ? "resources/articles" : args[0];
    const std::string index = dir + "/index.txt";
    std::vector<ArticleSource> articles;
    if (!LoadIndex(index, &articles)) return kExitFailure;
    bool ok = true;
    std::vector<SourceParagraph> titles;
    for (const ArticleSource& a : articles) {
        // The title goes first because it is the article document's first record, and CheckSource
        // compares by position.
        std::vector<SourceParagraph> texts{a.Title};
        texts.insert(texts.end(), a.Paragraphs.begin(), a.Paragraphs.end());
        // The call stands before ok so that it runs even after a failure, and one check reports
        // every bad article.
        ok = CheckSource(a.Path, texts, DocumentKind::Article) && ok;
        titles.push_back(a.Title);
    }
    // The index is expected to hold one text for each article: its title, in the order the index
    // lists them.
    ok = CheckSource(index, titles, DocumentKind::Index) && ok;
    // A wrong count fails the check even when every listed source survives.
    if (articles.size() != static_cast<std::size_t>(kArticleCount)) {
        std::fprintf(stderr, "%s: lists %zu articles, the program has %d\n", index.c_str(),
                     articles.size(), kArticleCount);
        ok = false;
    }
    std::printf(ok ? "all sources survive the round trip\n" : "check failed\n");
    return ok ? 0 : kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    const std::string command = argv[1];
    // Only without further arguments. Help that was asked for goes to standard output with status
    // 0, while wrong usage goes to standard error with status 64.
    if (argc == 2 && command == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && command == "--version") {
        std::printf("pelmora-content %s\n", PELMORA_VERSION);
        return 0;
    }
    // The commands see only what follows their name, so their first argument is args[0].
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "pack") return Pack(args);
    if (command == "unpack") return Unpack(args);
    if (command == "dump") return Dump(args);
    if (command == "check") return Check(args);
    // Reached for an unknown command, and for --help or --version with something after it.
    std::fputs(kUsage, stderr);
    return kExitUsage;
}
