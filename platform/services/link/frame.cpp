// Frame encoding and strict decoding (see frame.h). Every length is checked against the kind
// before anything is read, so no input can make the decoder read past its buffer.
#include "platform/services/internal/frame.h"

namespace linkframe {
namespace {

// Low byte first whatever the machine's own order, so 0x1234 goes out as 34 12. The wider writers
// are built on this one and inherit that order.
void Put16(std::vector<std::uint8_t>* o, std::uint16_t v) {
    o->push_back(static_cast<std::uint8_t>(v));
    o->push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>* o, std::uint32_t v) {
    Put16(o, static_cast<std::uint16_t>(v));
    Put16(o, static_cast<std::uint16_t>(v >> 16));
}
void Put64(std::vector<std::uint8_t>* o, std::uint64_t v) {
    Put32(o, static_cast<std::uint32_t>(v));
    Put32(o, static_cast<std::uint32_t>(v >> 32));
}
// The readers check no bounds themselves: Decode calls them only once it knows the bytes have
// arrived.
std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// The high half is widened before the shift, because a 16-bit value would be promoted to a signed
// int, and 0x8000 or more shifted by 16 does not fit there.
std::uint32_t Get32(const std::uint8_t* p) {
    return Get16(p) | (static_cast<std::uint32_t>(Get16(p + 2)) << 16);
}
std::uint64_t Get64(const std::uint8_t* p) {
    return Get32(p) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32);
}

// The payload size a kind always has; -1 for Find, whose size depends on its names.
int FixedPayload(Kind k) {
    switch (k) {
        case Kind::Find:
            return -1;
        case Kind::Found:
        case Kind::ForegroundIs:
        case Kind::Parent:
        case Kind::SetForeground:
            return 4;
        // Two 32-bit and two 64-bit fields: 4 + 4 + 8 + 8. These sizes must match what Encode
        // appends for the kind, or Decode refuses the frame.
        case Kind::Send:
            return 24;
        case Kind::Accepted:
        case Kind::Foreground:
        case Kind::Ping:
        case Kind::Pong:
            return 0;
        case Kind::Result:
            return 9;
        case Kind::ParentIs:
            return 5;
        case Kind::Done:
            return 1;
    }
    // Reached when the kind byte off the wire matches no enumerator, such as 0 or 14. Decode
    // answers -2 with Bad, while -1 still means a known kind of variable size.
    return -2;
}

// A longer name is cut silently to its first 256 units. That holds a Find payload to 4 + 2 * 2 *
// 256 = 1028 bytes, exactly kMaxPayloadBytes, and keeps a real count from ever equalling
// kNullName.
std::u16string NameOf(const std::u16string& s) {
    return s.size() > kMaxNameUnits ? s.substr(0, kMaxNameUnits) : s;
}

}  // namespace

// The payload is built first because the header carries its length.
std::vector<std::uint8_t> Encode(const Frame& f) {
    std::vector<std::uint8_t> payload;
    switch (f.kind) {
        case Kind::Find: {
            std::u16string cls = NameOf(f.className), title = NameOf(f.title);
            // A null name and an empty one stay distinct: 0xFFFF against a count of 0, with no
            // units following either. No class and the title "AB" give FF FF 02 00 41 00 42 00.
            Put16(&payload, f.hasClass ? static_cast<std::uint16_t>(cls.size()) : kNullName);
            Put16(&payload, f.hasTitle ? static_cast<std::uint16_t>(title.size()) : kNullName);
            if (f.hasClass)
                for (char16_t c : cls) Put16(&payload, c);
            if (f.hasTitle)
                for (char16_t c : title) Put16(&payload, c);
            break;
        }
        case Kind::Found:
        case Kind::ForegroundIs:
        case Kind::Parent:
        case Kind::SetForeground:
            Put32(&payload, f.window);
            break;
        case Kind::Send:
            Put32(&payload, f.window);
            Put32(&payload, f.message);
            Put64(&payload, f.wParam);
            // The cast keeps the bit pattern, so -1 travels as eight FF bytes and Decode's cast
            // back restores the sign.
            Put64(&payload, static_cast<std::uint64_t>(f.lParam));
            break;
        case Kind::Result:
            payload.push_back(f.flag);
            Put64(&payload, static_cast<std::uint64_t>(f.result));
            break;
        case Kind::ParentIs:
            payload.push_back(f.flag);
            Put32(&payload, f.window);
            break;
        case Kind::Done:
            payload.push_back(f.flag);
            break;
        case Kind::Accepted:
        case Kind::Foreground:
        case Kind::Ping:
        case Kind::Pong:
            break;
    }
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes + payload.size());
    Put32(&out, kMagic);
    out.push_back(static_cast<std::uint8_t>(f.kind));
    // Decode refuses a frame whose sixth byte is anything but 0.
    out.push_back(0);
    Put16(&out, static_cast<std::uint16_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Keeps no state between calls: after NeedMore the caller comes back with the same bytes and more
// behind them. *out and *used are written only when a whole frame is accepted.
Decoded Decode(const std::uint8_t* bytes, std::size_t size, Frame* out, std::size_t* used) {
    // Check what has arrived of the header at once, so junk is dropped without waiting.
    static const std::uint8_t kMagicBytes[4] = {0x50, 0x4C, 0x4B, 0x31};
    for (std::size_t i = 0; i < 4 && i < size; ++i)
        if (bytes[i] != kMagicBytes[i]) return Decoded::Bad;
    if (size < kHeaderBytes) return Decoded::NeedMore;
    const auto kind = static_cast<Kind>(bytes[4]);
    const int fixed = FixedPayload(kind);
    const std::size_t length = Get16(bytes + 6);
    // Judged from the header alone, so an oversized length is refused at once instead of leaving
    // the caller to collect a payload that could never be valid.
    if (fixed == -2 || bytes[5] != 0 || length > kMaxPayloadBytes) return Decoded::Bad;
    if (fixed >= 0 && length != static_cast<std::size_t>(fixed)) return Decoded::Bad;
    // Find's two counts take 4 bytes and are read before any name.
    if (fixed == -1 && length < 4) return Decoded::Bad;
    // Past this line all length bytes of the payload are present, and the kind's size check has
    // shown that its fixed fields lie within them.
    if (size < kHeaderBytes + length) return Decoded::NeedMore;

    const std::uint8_t* p = bytes + kHeaderBytes;
    // Filled locally, so a Bad found halfway through leaves *out as it was.
    Frame f;
    f.kind = kind;
    switch (kind) {
        case Kind::Find: {
            const std::uint16_t cls = Get16(p), title = Get16(p + 2);
            // A null name adds no units to the sum; taken literally, 0xFFFF would fail the limit
            // below.
            const std::size_t clsUnits = cls == kNullName ? 0 : cls;
            const std::size_t titleUnits = title == kNullName ? 0 : title;
            // The sum must match exactly, so both missing units and trailing bytes are refused. A
            // class of 3 units with a null title needs 4 + 2 * 3 = 10 bytes.
            if (clsUnits > kMaxNameUnits || titleUnits > kMaxNameUnits ||
                length != 4 + 2 * (clsUnits + titleUnits))
                return Decoded::Bad;
            f.hasClass = cls != kNullName;
            f.hasTitle = title != kNullName;
            const std::uint8_t* q = p + 4;
            for (std::size_t i = 0; i < clsUnits; ++i, q += 2) f.className.push_back(Get16(q));
            for (std::size_t i = 0; i < titleUnits; ++i, q += 2) f.title.push_back(Get16(q));
            // A zero unit would end the name early on the other side: not a name anyone sends.
            if (f.className.find(u'\0') != std::u16string::npos ||
                f.title.find(u'\0') != std::u16string::npos)
                return Decoded::Bad;
            break;
        }
        case Kind::Found:
        case Kind::ForegroundIs:
        case Kind::Parent:
        case Kind::SetForeground:
            f.window = Get32(p);
            break;
        case Kind::Send:
            f.window = Get32(p);
            f.message = Get32(p + 4);
            f.wParam = Get64(p + 8);
            f.lParam = static_cast<std::int64_t>(Get64(p + 16));
            break;
        case Kind::Result:
            f.flag = p[0];
            // The highest status bounds the check, so a SendStatus added after NoWindow is refused
            // here until this line names it.
            if (f.flag > static_cast<std::uint8_t>(SendStatus::NoWindow)) return Decoded::Bad;
            f.result = static_cast<std::int64_t>(Get64(p + 1));
            break;
        case Kind::ParentIs:
            f.flag = p[0];
            f.window = Get32(p + 1);
            if (f.flag > 1) return Decoded::Bad;
            break;
        case Kind::Done:
            f.flag = p[0];
            if (f.flag > 1) return Decoded::Bad;
            break;
        case Kind::Accepted:
        case Kind::Foreground:
        case Kind::Ping:
        case Kind::Pong:
            break;
    }
    *out = std::move(f);
    *used = kHeaderBytes + length;
    return Decoded::Frame;
}

}  // namespace linkframe
