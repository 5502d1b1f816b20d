// The GDI object table. A handle is kGdiHandleTag | generation << 20 | slot index; a slot's
// generation moves on when its object is destroyed, and freed slots are reused oldest first,
// so an old handle stops naming anything.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/gdi/internal/gdi_object.h"

namespace {

// Bit 49 lies above every user-space address, and differs from the window handles' tag.
constexpr std::uintptr_t kGdiHandleTag = std::uintptr_t{1} << 49;
constexpr std::uintptr_t kGdiHandleBits = 0xFFFFFFFF;  // generation << 20 | slot index
constexpr std::uint32_t kIndexBits = 20;
constexpr std::uint32_t kMaxSlots = 1u << kIndexBits;
constexpr std::uint32_t kGenerationMask = 0xFFF;

struct GdiSlot {
    GdiObject* object = nullptr;   // null while free
    std::uint32_t generation = 1;  // 1..kGenerationMask
};

struct GdiTable {
    std::vector<GdiSlot> slots;
    std::deque<std::uint32_t> freeSlots;
};

GdiTable& Table() {
    static GdiTable* table = new GdiTable;  // never freed: stock objects outlive static teardown
    return *table;
}

std::uint32_t IndexOf(HGDIOBJ handle) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle) & (kMaxSlots - 1));
}

}  // namespace

GdiObject::GdiObject(GdiKind k) : kind(k) {
    GdiTable& t = Table();
    std::uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.front();
        t.freeSlots.pop_front();
    } else {
        if (t.slots.size() >= kMaxSlots) return;
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    GdiSlot& slot = t.slots[index];
    slot.object = this;
    handle = reinterpret_cast<HGDIOBJ>(
        kGdiHandleTag | (static_cast<std::uintptr_t>(slot.generation) << kIndexBits) | index);
}

GdiObject::~GdiObject() {
    if (!handle) return;
    GdiTable& t = Table();
    const std::uint32_t index = IndexOf(handle);
    GdiSlot& slot = t.slots[index];
    slot.object = nullptr;
    slot.generation = slot.generation == kGenerationMask ? 1 : slot.generation + 1;
    t.freeSlots.push_back(index);
}

GdiObject* GdiFromHandle(HGDIOBJ handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if ((value & ~kGdiHandleBits) != kGdiHandleTag) return nullptr;
    const GdiTable& t = Table();
    const std::uint32_t index = IndexOf(handle);
    if (index >= t.slots.size()) return nullptr;
    const GdiSlot& slot = t.slots[index];
    if (!slot.object || slot.generation != ((value >> kIndexBits) & kGenerationMask))
        return nullptr;
    return slot.object;
}
