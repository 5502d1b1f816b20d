// The article stream format read plainly, one output byte at a time with every read checked: the
// model the decoder is compared with, by its tests and by its fuzz target.
#pragma once

#include "content/palmdoc.h"

inline PalmDocResult DecodePlainly(const unsigned char* in, int packed, unsigned char* out,
                                   int outLength) {
    int i = 0, o = 0;
    while (o < outLength && i < packed) {
        const int b = in[i++];
        if (b >= 1 && b <= 8) {
            for (int k = 0; k < b && o < outLength; ++k) {
                if (i >= packed) return {o, i};
                out[o++] = in[i++];
            }
        } else if (b < 0x80) {
            out[o++] = static_cast<unsigned char>(b);
        } else if (b < 0xC0) {
            if (i >= packed) break;
            const int m = ((b << 8) | in[i++]) & 0x3FFF;
            const int d = m >> 3;
            if (d == 0 || d > o) break;
            for (int k = 0; k < (m & 7) + 3 && o < outLength; ++k, ++o) out[o] = out[o - d];
        } else {
            out[o++] = ' ';
            if (o < outLength) out[o++] = static_cast<unsigned char>(b ^ 0x80);
        }
    }
    return {o, i};
}
