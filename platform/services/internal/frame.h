// The frames that cross the running-copy socket: a fixed 8-byte header (magic, kind, payload
// length) and a payload whose size each kind fixes. Encoding and strict decoding only.
//   header: u32 magic "PLK1" | u8 kind | u8 0 | u16 payload bytes      (little endian)
//   Find:        u16 class units | u16 title units (0xFFFF: null) | the units
//   Send:        u32 window | u32 message | u64 wParam | i64 lParam
//   Window-only: u32 window (Found, ForegroundIs, Parent, SetForeground)
//   ParentIs:    u8 known | u32 parent;  Result: u8 status | i64 result;  Done: u8 ok
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace linkframe {

constexpr std::uint32_t kMagic = 0x314B4C50;  // "PLK1"
constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kMaxNameUnits = 256;  // class names and titles are short
constexpr std::size_t kMaxPayloadBytes = 4 + kMaxNameUnits * 2 * 2;
constexpr std::uint16_t kNullName = 0xFFFF;

enum class Kind : std::uint8_t {
    Find = 1,  // -> Found
    Found = 2,
    Send = 3,  // -> Accepted, later Result
    Accepted = 4,
    Result = 5,
    Foreground = 6,  // -> ForegroundIs
    ForegroundIs = 7,
    Parent = 8,  // -> ParentIs
    ParentIs = 9,
    SetForeground = 10,  // -> Done
    Done = 11,
    Ping = 12,  // -> Pong; a client waiting for Result checks the copy is alive
    Pong = 13,
};

enum class SendStatus : std::uint8_t { Delivered = 0, Refused = 1, NoWindow = 2 };

// One decoded frame; only the fields of its kind are meaningful.
struct Frame {
    Kind kind = Kind::Ping;
    std::uint32_t window = 0;  // 0: none
    bool hasClass = false, hasTitle = false;
    std::u16string className, title;
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    std::uint8_t flag = 0;  // ParentIs known, Result status, Done ok
    std::int64_t result = 0;
};

// A frame of a kind, with its window field set.
inline Frame Make(Kind kind, std::uint32_t window = 0) {
    Frame f;
    f.kind = kind;
    f.window = window;
    return f;
}

std::vector<std::uint8_t> Encode(const Frame& f);

enum class Decoded { Frame, NeedMore, Bad };

// Decodes the first frame of bytes. Frame: *out is set and *used tells its length. NeedMore:
// a valid beginning of a frame. Bad: wrong magic, unknown kind, a length over the limit or
// not the one the kind has, or names that do not add up; the peer is to be dropped.
Decoded Decode(const std::uint8_t* bytes, std::size_t size, Frame* out, std::size_t* used);

}  // namespace linkframe
