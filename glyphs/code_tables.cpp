// Every entry of the three code-base tables, one row per ReaderCode from 16 to 123.
// The BytePairs seconds of the PairCodes (0xEA, 0xA7, 0xA9, 0xEC) are the font family's own
// positions and differ on purpose from the single codes 107, 77, 79 and 109.
#include "glyphs/code_tables.h"

const UnicodePair UnicodePairs[kTableCodeCount] = {
    {0x05B8, 0x05DA},  //  16 qamats, final kaf
    {0x05B8, 0xFB3A},  //  17 qamats, final kaf with dagesh
    {0x05B0, 0x05DA},  //  18 sheva, final kaf
    {0x05B0, 0xFB3A},  //  19 sheva, final kaf with dagesh
    {0xFB48, 0x0000},  //  20 resh with dagesh
    {0x05B4, 0x0000},  //  21 hiriq
    {0x05B8, 0x0000},  //  22 qamats
    {0x05B7, 0x0000},  //  23 patah
    {0x05B5, 0x0000},  //  24 tsere
    {0x05B6, 0x0000},  //  25 segol
    {0x05BB, 0x0000},  //  26 qubuts
    {0x05B0, 0x0000},  //  27 sheva
    {0x05B3, 0x0000},  //  28 hataf qamats
    {0x05B2, 0x0000},  //  29 hataf patah
    {0x05B1, 0x0000},  //  30 hataf segol
    {0x05B9, 0x0000},  //  31 holam
    {0x0020, 0x0000},  //  32 ASCII space
    {0x0021, 0x0000},  //  33 ASCII '!'
    {0x0022, 0x0000},  //  34 ASCII '"'
    {0x0023, 0x0000},  //  35 ASCII '#'
    {0x0024, 0x0000},  //  36 ASCII '$'
    {0x0025, 0x0000},  //  37 ASCII '%'
    {0x0026, 0x0000},  //  38 ASCII '&'
    {0x0027, 0x0000},  //  39 ASCII "'"
    {0x0028, 0x0000},  //  40 ASCII '('
    {0x0029, 0x0000},  //  41 ASCII ')'
    {0x002A, 0x0000},  //  42 ASCII '*'
    {0x002B, 0x0000},  //  43 ASCII '+'
    {0x002C, 0x0000},  //  44 ASCII ','
    {0x002D, 0x0000},  //  45 ASCII '-'
    {0x002E, 0x0000},  //  46 ASCII '.'
    {0x002F, 0x0000},  //  47 ASCII '/'
    {0x0030, 0x0000},  //  48 ASCII '0'
    {0x0031, 0x0000},  //  49 ASCII '1'
    {0x0032, 0x0000},  //  50 ASCII '2'
    {0x0033, 0x0000},  //  51 ASCII '3'
    {0x0034, 0x0000},  //  52 ASCII '4'
    {0x0035, 0x0000},  //  53 ASCII '5'
    {0x0036, 0x0000},  //  54 ASCII '6'
    {0x0037, 0x0000},  //  55 ASCII '7'
    {0x0038, 0x0000},  //  56 ASCII '8'
    {0x0039, 0x0000},  //  57 ASCII '9'
    {0x003A, 0x0000},  //  58 ASCII ':'
    {0x003B, 0x0000},  //  59 ASCII ';'
    {0x003C, 0x0000},  //  60 ASCII '<'
    {0x003D, 0x0000},  //  61 ASCII '='
    {0x003E, 0x0000},  //  62 ASCII '>'
    {0x003F, 0x0000},  //  63 ASCII '?'
    {0x0040, 0x0000},  //  64 ASCII '@'
    {0xFB2A, 0x0000},  //  65 shin with shin dot
    {0xFB2B, 0x0000},  //  66 shin with sin dot
    {0xFB2C, 0x0000},  //  67 shin with dagesh and shin dot
    {0xFB2D, 0x0000},  //  68 shin with dagesh and sin dot
    {0xFB31, 0x0000},  //  69 bet with dagesh
    {0xFB32, 0x0000},  //  70 gimel with dagesh
    {0xFB33, 0x0000},  //  71 dalet with dagesh
    {0xFB34, 0x0000},  //  72 he with mapiq
    {0xFB35, 0x0000},  //  73 vav with dagesh
    {0xFB36, 0x0000},  //  74 zayin with dagesh
    {0xFB38, 0x0000},  //  75 tet with dagesh
    {0xFB39, 0x0000},  //  76 yod with dagesh
    {0xFB3A, 0x0000},  //  77 final kaf with dagesh
    {0xFB3B, 0x0000},  //  78 kaf with dagesh
    {0xFB3C, 0x0000},  //  79 lamed with dagesh
    {0xFB3E, 0x0000},  //  80 mem with dagesh
    {0xFB40, 0x0000},  //  81 nun with dagesh
    {0xFB41, 0x0000},  //  82 samekh with dagesh
    {0xFB44, 0x0000},  //  83 pe with dagesh
    {0xFB46, 0x0000},  //  84 tsadi with dagesh
    {0xFB47, 0x0000},  //  85 qof with dagesh
    {0xFB49, 0x0000},  //  86 shin with dagesh
    {0xFB4A, 0x0000},  //  87 tav with dagesh
    {0xFB4B, 0x0000},  //  88 vav with holam
    {0x05B9, 0xFB3C},  //  89 holam, lamed with dagesh
    {0x05B9, 0x05DC},  //  90 holam, lamed
    {0x005B, 0x0000},  //  91 ASCII '['
    {0x005C, 0x0000},  //  92 ASCII '\\'
    {0x005D, 0x0000},  //  93 ASCII ']'
    {0x005E, 0x0000},  //  94 ASCII '^'
    {0x005F, 0x0000},  //  95 ASCII '_'
    {0x0060, 0x0000},  //  96 ASCII '`'
    {0x05D0, 0x0000},  //  97 alef
    {0x05D1, 0x0000},  //  98 bet
    {0x05D2, 0x0000},  //  99 gimel
    {0x05D3, 0x0000},  // 100 dalet
    {0x05D4, 0x0000},  // 101 he
    {0x05D5, 0x0000},  // 102 vav
    {0x05D6, 0x0000},  // 103 zayin
    {0x05D7, 0x0000},  // 104 het
    {0x05D8, 0x0000},  // 105 tet
    {0x05D9, 0x0000},  // 106 yod
    {0x05DA, 0x0000},  // 107 final kaf
    {0x05DB, 0x0000},  // 108 kaf
    {0x05DC, 0x0000},  // 109 lamed
    {0x05DD, 0x0000},  // 110 final mem
    {0x05DE, 0x0000},  // 111 mem
    {0x05DF, 0x0000},  // 112 final nun
    {0x05E0, 0x0000},  // 113 nun
    {0x05E1, 0x0000},  // 114 samekh
    {0x05E2, 0x0000},  // 115 ayin
    {0x05E3, 0x0000},  // 116 final pe
    {0x05E4, 0x0000},  // 117 pe
    {0x05E5, 0x0000},  // 118 final tsadi
    {0x05E6, 0x0000},  // 119 tsadi
    {0x05E7, 0x0000},  // 120 qof
    {0x05E8, 0x0000},  // 121 resh
    {0x05E9, 0x0000},  // 122 shin
    {0x05EA, 0x0000},  // 123 tav
};

const BytePair BytePairs[kTableCodeCount] = {
    {0xC8, 0xEA},  //  16 qamats, final kaf
    {0xC8, 0xA7},  //  17 qamats, final kaf with dagesh
    {0xC0, 0xEA},  //  18 sheva, final kaf
    {0xC0, 0xA7},  //  19 sheva, final kaf with dagesh
    {0xB2, 0x00},  //  20 resh with dagesh
    {0xC4, 0x00},  //  21 hiriq
    {0xC8, 0x00},  //  22 qamats
    {0xC7, 0x00},  //  23 patah
    {0xC5, 0x00},  //  24 tsere
    {0xC6, 0x00},  //  25 segol
    {0xCB, 0x00},  //  26 qubuts
    {0xC0, 0x00},  //  27 sheva
    {0xC3, 0x00},  //  28 hataf qamats
    {0xC2, 0x00},  //  29 hataf patah
    {0xC1, 0x00},  //  30 hataf segol
    {0xC9, 0x00},  //  31 holam
    {0x20, 0x00},  //  32 ASCII space
    {0x21, 0x00},  //  33 ASCII '!'
    {0x22, 0x00},  //  34 ASCII '"'
    {0x23, 0x00},  //  35 ASCII '#'
    {0x24, 0x00},  //  36 ASCII '$'
    {0x25, 0x00},  //  37 ASCII '%'
    {0x26, 0x00},  //  38 ASCII '&'
    {0x27, 0x00},  //  39 ASCII "'"
    {0x28, 0x00},  //  40 ASCII '('
    {0x29, 0x00},  //  41 ASCII ')'
    {0x2A, 0x00},  //  42 ASCII '*'
    {0x2B, 0x00},  //  43 ASCII '+'
    {0x2C, 0x00},  //  44 ASCII ','
    {0x2D, 0x00},  //  45 ASCII '-'
    {0x2E, 0x00},  //  46 ASCII '.'
    {0x2F, 0x00},  //  47 ASCII '/'
    {0x30, 0x00},  //  48 ASCII '0'
    {0x31, 0x00},  //  49 ASCII '1'
    {0x32, 0x00},  //  50 ASCII '2'
    {0x33, 0x00},  //  51 ASCII '3'
    {0x34, 0x00},  //  52 ASCII '4'
    {0x35, 0x00},  //  53 ASCII '5'
    {0x36, 0x00},  //  54 ASCII '6'
    {0x37, 0x00},  //  55 ASCII '7'
    {0x38, 0x00},  //  56 ASCII '8'
    {0x39, 0x00},  //  57 ASCII '9'
    {0x3A, 0x00},  //  58 ASCII ':'
    {0x3B, 0x00},  //  59 ASCII ';'
    {0x3C, 0x00},  //  60 ASCII '<'
    {0x3D, 0x00},  //  61 ASCII '='
    {0x3E, 0x00},  //  62 ASCII '>'
    {0x3F, 0x00},  //  63 ASCII '?'
    {0x40, 0x00},  //  64 ASCII '@'
    {0xB6, 0x00},  //  65 shin with shin dot
    {0xB7, 0x00},  //  66 shin with sin dot
    {0xB8, 0x00},  //  67 shin with dagesh and shin dot
    {0xB9, 0x00},  //  68 shin with dagesh and sin dot
    {0xA0, 0x00},  //  69 bet with dagesh
    {0xA1, 0x00},  //  70 gimel with dagesh
    {0xA2, 0x00},  //  71 dalet with dagesh
    {0xA3, 0x00},  //  72 he with mapiq
    {0xA4, 0x00},  //  73 vav with dagesh
    {0xA5, 0x00},  //  74 zayin with dagesh
    {0xA6, 0x00},  //  75 tet with dagesh
    {0xA7, 0x00},  //  76 yod with dagesh
    {0xA8, 0x00},  //  77 final kaf with dagesh
    {0xA9, 0x00},  //  78 kaf with dagesh
    {0xAA, 0x00},  //  79 lamed with dagesh
    {0xAB, 0x00},  //  80 mem with dagesh
    {0xAC, 0x00},  //  81 nun with dagesh
    {0xAD, 0x00},  //  82 samekh with dagesh
    {0xAF, 0x00},  //  83 pe with dagesh
    {0xB0, 0x00},  //  84 tsadi with dagesh
    {0xB1, 0x00},  //  85 qof with dagesh
    {0xB3, 0x00},  //  86 shin with dagesh
    {0xB4, 0x00},  //  87 tav with dagesh
    {0xB5, 0x00},  //  88 vav with holam
    {0xC9, 0xA9},  //  89 holam, lamed with dagesh
    {0xC9, 0xEC},  //  90 holam, lamed
    {0x5B, 0x00},  //  91 ASCII '['
    {0x5C, 0x00},  //  92 ASCII '\\'
    {0x5D, 0x00},  //  93 ASCII ']'
    {0x5E, 0x00},  //  94 ASCII '^'
    {0x5F, 0x00},  //  95 ASCII '_'
    {0x60, 0x00},  //  96 ASCII '`'
    {0x80, 0x00},  //  97 alef
    {0x81, 0x00},  //  98 bet
    {0x82, 0x00},  //  99 gimel
    {0x83, 0x00},  // 100 dalet
    {0x84, 0x00},  // 101 he
    {0x85, 0x00},  // 102 vav
    {0x86, 0x00},  // 103 zayin
    {0x87, 0x00},  // 104 het
    {0x88, 0x00},  // 105 tet
    {0x89, 0x00},  // 106 yod
    {0x8A, 0x00},  // 107 final kaf
    {0x8B, 0x00},  // 108 kaf
    {0x8C, 0x00},  // 109 lamed
    {0x8D, 0x00},  // 110 final mem
    {0x8E, 0x00},  // 111 mem
    {0x8F, 0x00},  // 112 final nun
    {0x90, 0x00},  // 113 nun
    {0x91, 0x00},  // 114 samekh
    {0x92, 0x00},  // 115 ayin
    {0x93, 0x00},  // 116 final pe
    {0x94, 0x00},  // 117 pe
    {0x95, 0x00},  // 118 final tsadi
    {0x96, 0x00},  // 119 tsadi
    {0x97, 0x00},  // 120 qof
    {0x98, 0x00},  // 121 resh
    {0x99, 0x00},  // 122 shin
    {0x9A, 0x00},  // 123 tav
};

const std::uint8_t FoldTable[kTableCodeCount] = {
    0xEA,  //  16 qamats, final kaf
    0xEA,  //  17 qamats, final kaf with dagesh
    0xEA,  //  18 sheva, final kaf
    0xEA,  //  19 sheva, final kaf with dagesh
    0xF8,  //  20 resh with dagesh
    0x00,  //  21 hiriq
    0x00,  //  22 qamats
    0x00,  //  23 patah
    0x00,  //  24 tsere
    0x00,  //  25 segol
    0x00,  //  26 qubuts
    0x00,  //  27 sheva
    0x00,  //  28 hataf qamats
    0x00,  //  29 hataf patah
    0x00,  //  30 hataf segol
    0x00,  //  31 holam
    0x20,  //  32 ASCII space
    0x21,  //  33 ASCII '!'
    0x22,  //  34 ASCII '"'
    0x23,  //  35 ASCII '#'
    0x24,  //  36 ASCII '$'
    0x25,  //  37 ASCII '%'
    0x26,  //  38 ASCII '&'
    0x27,  //  39 ASCII "'"
    0x28,  //  40 ASCII '('
    0x29,  //  41 ASCII ')'
    0x2A,  //  42 ASCII '*'
    0x2B,  //  43 ASCII '+'
    0x2C,  //  44 ASCII ','
    0x2D,  //  45 ASCII '-'
    0x2E,  //  46 ASCII '.'
    0x2F,  //  47 ASCII '/'
    0x30,  //  48 ASCII '0'
    0x31,  //  49 ASCII '1'
    0x32,  //  50 ASCII '2'
    0x33,  //  51 ASCII '3'
    0x34,  //  52 ASCII '4'
    0x35,  //  53 ASCII '5'
    0x36,  //  54 ASCII '6'
    0x37,  //  55 ASCII '7'
    0x38,  //  56 ASCII '8'
    0x39,  //  57 ASCII '9'
    0x3A,  //  58 ASCII ':'
    0x3B,  //  59 ASCII ';'
    0x3C,  //  60 ASCII '<'
    0x3D,  //  61 ASCII '='
    0x3E,  //  62 ASCII '>'
    0x3F,  //  63 ASCII '?'
    0x40,  //  64 ASCII '@'
    0xF9,  //  65 shin with shin dot
    0xF9,  //  66 shin with sin dot
    0xF9,  //  67 shin with dagesh and shin dot
    0xF9,  //  68 shin with dagesh and sin dot
    0xE1,  //  69 bet with dagesh
    0xE2,  //  70 gimel with dagesh
    0xE3,  //  71 dalet with dagesh
    0xE4,  //  72 he with mapiq
    0xE5,  //  73 vav with dagesh
    0xE6,  //  74 zayin with dagesh
    0xE8,  //  75 tet with dagesh
    0xE9,  //  76 yod with dagesh
    0xEA,  //  77 final kaf with dagesh
    0xEB,  //  78 kaf with dagesh
    0xEC,  //  79 lamed with dagesh
    0xEE,  //  80 mem with dagesh
    0xF0,  //  81 nun with dagesh
    0xF1,  //  82 samekh with dagesh
    0xF4,  //  83 pe with dagesh
    0xF6,  //  84 tsadi with dagesh
    0xF7,  //  85 qof with dagesh
    0xF9,  //  86 shin with dagesh
    0xFA,  //  87 tav with dagesh
    0xE5,  //  88 vav with holam
    0xEC,  //  89 holam, lamed with dagesh
    0xEC,  //  90 holam, lamed
    0x5B,  //  91 ASCII '['
    0x5C,  //  92 ASCII '\\'
    0x5D,  //  93 ASCII ']'
    0x5E,  //  94 ASCII '^'
    0x5F,  //  95 ASCII '_'
    0x60,  //  96 ASCII '`'
    0xE0,  //  97 alef
    0xE1,  //  98 bet
    0xE2,  //  99 gimel
    0xE3,  // 100 dalet
    0xE4,  // 101 he
    0xE5,  // 102 vav
    0xE6,  // 103 zayin
    0xE7,  // 104 het
    0xE8,  // 105 tet
    0xE9,  // 106 yod
    0xEA,  // 107 final kaf
    0xEB,  // 108 kaf
    0xEC,  // 109 lamed
    0xED,  // 110 final mem
    0xEE,  // 111 mem
    0xEF,  // 112 final nun
    0xF0,  // 113 nun
    0xF1,  // 114 samekh
    0xF2,  // 115 ayin
    0xF3,  // 116 final pe
    0xF4,  // 117 pe
    0xF5,  // 118 final tsadi
    0xF6,  // 119 tsadi
    0xF7,  // 120 qof
    0xF8,  // 121 resh
    0xF9,  // 122 shin
    0xFA,  // 123 tav
};
