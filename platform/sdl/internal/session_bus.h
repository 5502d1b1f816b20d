// The session bus offered to SDL while it starts (see sdl_session_bus.cpp).
#pragma once

#include <string>

namespace sdlscreen {

// SDL_Init asks libdbus for the session bus, for an input method that listens there. Where the
// environment names no bus and there is none in the runtime folder, libdbus forks dbus-launch to
// find one started for this X display, or to start one: a millisecond or more of every start, and a
// bus daemon left running where dbus-launch is installed. A bus it started records its address in
// ~/.dbus/session-bus, an IBus daemon its own under ~/.config/ibus/bus; where neither is there for
// this display either (nor IBUS_ADDRESS set), SDL is given the runtime folder's bus address for the
// length of SDL_Init, which fails at once (a bus started now would hold no input method; typing
// goes through the X input method). A user's own DBUS_SESSION_BUS_ADDRESS is kept, and programs
// started later get the environment as it was.
class SessionBusForInit {
  public:
    SessionBusForInit();
    ~SessionBusForInit();
    SessionBusForInit(const SessionBusForInit&) = delete;
    SessionBusForInit& operator=(const SessionBusForInit&) = delete;

  private:
    bool set_ = false;
};

// Whether libdbus would have to search for a session bus through dbus-launch and nothing found
// says a bus or an input method is there to find: address (DBUS_SESSION_BUS_ADDRESS) names none,
// runtimeDir (XDG_RUNTIME_DIR) holds no "bus", home holds no ~/.dbus/session-bus record for
// machineId and the X display named by display, and configDir (XDG_CONFIG_HOME, else
// home/.config) no IBus address for that display. Any of them may be null.
bool SessionBusNeedsSearch(const char* address, const char* runtimeDir, const char* home,
                           const char* configDir, const char* display,
                           const std::string& machineId);

}  // namespace sdlscreen
