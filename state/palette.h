// The program's colours, COLORREF values 0x00BBGGRR, named once for every subsystem.
#pragma once

#include "platform/types.h"

constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kBlue = 0x00FF0000;
constexpr COLORREF kRed = 0x000000FF;
constexpr COLORREF kYellow = 0x0000FFFF;
constexpr COLORREF kWhite = 0x00FFFFFF;
