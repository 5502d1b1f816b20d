// The one header the reader includes: the Win32-style types, constants and operations of the
// platform layer.
#pragma once

#include "platform/clipboard.h"
#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/link.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/screen_backend.h"
#include "platform/scrollbar.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/types.h"
#include "platform/window.h"
