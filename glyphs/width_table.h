// Glyph width tables: the advance of every ReaderCode 16..127 in one font, so right-to-left
// text is measured by lookup instead of a platform call per character. The reader keeps one
// table per font it makes.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Entries of a width table: one per ReaderCode 16..127.
constexpr int kWidthTableSize = 112;
constexpr int kFirstMeasuredCode = 16;
constexpr int kLastMeasuredCode = 127;

// Fills table (kWidthTableSize entries) with the advance, in pixels, of each code's width
// character in the font selected in context, for the code base in force; points take 0.
void MeasureWidthTable(HDC context, std::uint16_t* table);

// The one UTF-16 unit whose advance stands for code (16..127) in the given code base: the
// letter of a pair, the code itself from 124 up, 0 for points outside the pair bases.
WCHAR WidthCharacter(int code, int codeBase);
