// Message boxes (see platform/text/message_box.cpp).
#pragma once

#include "platform/types.h"
