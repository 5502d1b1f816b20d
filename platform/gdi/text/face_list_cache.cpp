// The face-list file: a fixed header, the state, the faces as this build lays them out, and a
// checksum of everything before it. The program's own file is part of the state, so another
// build never reads a layout it did not write.
#include "platform/gdi/internal/face_list_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/internal/face_cache.h"
#include "platform/gdi/internal/font.h"
#include "platform/system/internal/write_all.h"
#include "platform/user_folders.h"

namespace {

// Eight characters with no terminating zero, so sizeof kMagic is exactly the length written and
// compared.
constexpr char kMagic[8] = {'f', 'a', 'c', 'e', 'l', 'i', 's', 't'};
constexpr std::uint32_t kFormat = 1;
// Far above any real list (a few hundred faces); a larger file is not read.
constexpr std::size_t kLargestFile = std::size_t{1} << 22;

// The caller must keep length within bytes. ReadFaceList passes the size less the 8-byte sum,
// WriteFaceList the whole string before the sum is added.
std::uint64_t Checksum(const std::string& bytes, std::size_t length) {
    std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a
    for (std::size_t i = 0; i < length; ++i) {
        // Without the cast, a byte above 0x7F could be sign-extended and flip the upper bits of h.
        h ^= static_cast<unsigned char>(bytes[i]);
        h *= 0x100000001b3ULL;
    }
    return h;
}

void Append(std::string& bytes, const void* data, std::size_t length) {
    bytes.append(static_cast<const char*>(data), length);
}

// Copies the next field and moves at past it; on failure both at and value stay as they were. The
// subtraction is unsigned, so at must not be beyond the end, and T must be a type that can be
// copied byte by byte.
template <typename T>
bool Take(const std::string& bytes, std::size_t* at, T* value) {
    if (bytes.size() - *at < sizeof(T)) return false;
    std::memcpy(value, bytes.data() + *at, sizeof(T));
    *at += sizeof(T);
    return true;
}

}  // namespace

// An empty result means that no state could be made, and ReadFaceList and WriteFaceList both
// refuse it. The default cell is included, so going from 96 to 192 DPI (16 to 32 pixels) makes an
// older list stale.
std::string FaceListState() {
    std::string faces = InstalledFacesState();
    if (faces.empty()) return faces;
    struct stat self;
    if (stat("/proc/self/exe", &self) != 0) return std::string();
    char line[160];
    std::snprintf(line, sizeof line, "program %llu %llu %lld %lld.%09ld\ncell %ld\n",
                  static_cast<unsigned long long>(self.st_dev),
                  static_cast<unsigned long long>(self.st_ino),
                  static_cast<long long>(self.st_size), static_cast<long long>(self.st_mtim.tv_sec),
                  self.st_mtim.tv_nsec, static_cast<long>(DefaultCellPx()));
    return line + faces;
}

std::string FaceListPath() {
    const std::string folder = PrivateProgramFolder(UserFolder::Cache);
    return folder.empty() ? folder : folder + "/faces";
}

// Returns true only for a list written under the same state. The faces are filled in after the
// last check, so a false return leaves them empty.
bool ReadFaceList(const std::string& path, const std::string& state,
                  std::vector<ListedFace>* faces) {
    faces->clear();
    if (path.empty() || state.empty()) return false;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    std::string bytes;
    // Asked of the open descriptor rather than the path, so the answers hold for the very file
    // that is read.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
              static_cast<std::size_t>(st.st_size) <= kLargestFile;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (ok && got < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
            if (n > 0) {
                got += static_cast<std::size_t>(n);
            } else if (n == 0 || errno != EINTR) {
                ok = false;
            }
        }
    }
    close(fd);
    // At least 16 bytes, so that the subtraction for body cannot wrap.
    if (!ok || bytes.size() < sizeof kMagic + sizeof(std::uint64_t)) return false;
    const std::size_t body = bytes.size() - sizeof(std::uint64_t);
    std::uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + body, sizeof sum);
    if (sum != Checksum(bytes, body) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return false;
    }
    std::size_t at = sizeof kMagic;
    std::uint32_t format = 0, stateLength = 0, count = 0;
    if (!Take(bytes, &at, &format) || format != kFormat || !Take(bytes, &at, &stateLength) ||
        body - at < stateLength || bytes.compare(at, stateLength, state) != 0 ||
        stateLength != state.size()) {
        return false;
    }
    at += stateLength;
    // The rest must be whole records, exactly count of them: three records and one stray byte
    // divide to 3, but the remainder refuses them.
    if (!Take(bytes, &at, &count) || (body - at) / sizeof(ListedFace) != count ||
        (body - at) % sizeof(ListedFace) != 0) {
        return false;
    }
    faces->resize(count);
    std::memcpy(faces->data(), bytes.data() + at, count * sizeof(ListedFace));
    for (ListedFace& face : *faces) {
        face.logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    return true;
}

// The list is built in memory and written beside its target, then renamed over it, so a reader
// finds either the old list or the complete new one.
bool WriteFaceList(const std::string& path, const std::string& state,
                   const std::vector<ListedFace>& faces) {
    if (path.empty() || state.empty()) return false;
    std::string bytes;
    Append(bytes, kMagic, sizeof kMagic);
    const std::uint32_t format = kFormat;
    const auto stateLength = static_cast<std::uint32_t>(state.size());
    const auto count = static_cast<std::uint32_t>(faces.size());
    Append(bytes, &format, sizeof format);
    Append(bytes, &stateLength, sizeof stateLength);
    bytes += state;
    Append(bytes, &count, sizeof count);
    Append(bytes, faces.data(), faces.size() * sizeof(ListedFace));
    const std::uint64_t sum = Checksum(bytes, bytes.size());
    Append(bytes, &sum, sizeof sum);

    std::string temporary = path + ".XXXXXX";
    // Replaces the X's in place, so temporary then holds the real name for rename and unlink.
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    // close comes first in the expression so that it runs even after a failed write.
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}
