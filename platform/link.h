// The link to a running copy of the program (see platform/link/).
#pragma once

#include "platform/types.h"
