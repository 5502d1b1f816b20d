/*
 * Both conversions pass through one helper, which leaves its input unchanged and returns a new
 * vector.
 */
#include "tools/pelmora-content/reading_order.h"

#include "glyphs/text_order.h"

namespace {

Codes OtherOrder(const Codes& in) {
    Codes out(in.size());
    // Writes through a raw pointer, so out must already have its full length.
    ReverseKeepingDigitRuns(in.data(), static_cast<std::int32_t>(in.size()), out.data(), nullptr,
                            nullptr);
    return out;
}

}  // namespace

Codes ToStoredOrder(const Codes& reading) {
    return OtherOrder(reading);
}
Codes ToReadingOrder(const Codes& stored) {
    return OtherOrder(stored);
}
