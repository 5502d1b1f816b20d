// Whether this test binary runs under AddressSanitizer, whose allocator stops the program where
// a real one would fail an allocation; out-of-memory tests skip themselves there.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define PELMORA_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELMORA_UNDER_ASAN 1
#endif
#endif
