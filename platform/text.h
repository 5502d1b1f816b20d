// Fonts, text metrics and text output (see platform/text/).
#pragma once

#include "platform/types.h"
