// The punctuation table of the Unicode to ReaderCode conversion. Pure: the content tool
// compiles it on its own, without the rest of the library.
#include "glyphs/unicode_punctuation.h"

std::uint8_t PunctuationCode(char32_t c) {
    switch (c) {
        case 0x05BE:  // maqaf
        case 0x2010:  // hyphen, non-breaking hyphen, figure dash, en dash, em dash
        case 0x2011:
        case 0x2012:
        case 0x2013:
        case 0x2014:
            return '-';
        case 0x05C3:  // sof pasuq
            return ':';
        case 0x05F3:  // geresh
        case 0x2018:
        case 0x2019:
            return '\'';
        case 0x05F4:  // gershayim
        case 0x201C:
        case 0x201D:
        case 0x201E:
            return '"';
        case 0x00A0:
        case '\t':
            return ' ';
        default:
            return 0;
    }
}
