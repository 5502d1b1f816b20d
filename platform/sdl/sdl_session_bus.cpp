// The session bus offered to SDL while it starts: where no bus can be found without forking
// dbus-launch, the runtime folder's bus address, so the search is not made (see
// internal/session_bus.h).
#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/sdl/internal/session_bus.h"

namespace sdlscreen {
namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// The machine's id as dbus-launch names its records by; empty when there is none.
std::string MachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        if (in >> id && !id.empty()) return id;
    }
    return "";
}

// The display's number in DISPLAY ("host:N.S", ":N"), as dbus-launch writes it; empty when it
// names none.
std::string DisplayNumber(const char* display) {
    if (display == nullptr) return "";
    const std::string d = display;
    const std::size_t colon = d.rfind(':');
    if (colon == std::string::npos) return "";
    const std::size_t end = d.find('.', colon);
    const std::string number =
        d.substr(colon + 1, end == std::string::npos ? end : end - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return "";
    return number;
}

// Whether an IBus daemon has left its address for this display in configDir/ibus/bus: SDL
// reaches it through a session connection, which a bus dbus-launch starts would give it.
bool IbusAddressFor(const std::string& configDir, const std::string& number) {
    DIR* dir = opendir((configDir + "/ibus/bus").c_str());
    if (dir == nullptr) return false;
    const std::string suffix = "-" + number;
    bool found = false;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

bool SessionBusNeedsSearch(const char* address, const char* runtimeDir, const char* home,
                           const char* configDir, const char* display,
                           const std::string& machineId) {
    if (address != nullptr && *address != 0) return false;
    if (runtimeDir != nullptr && *runtimeDir != 0 && Exists(std::string(runtimeDir) + "/bus")) {
        return false;
    }
    const std::string number = DisplayNumber(display);
    if (home == nullptr || *home == 0 || machineId.empty() || number.empty()) return true;
    if (Exists(std::string(home) + "/.dbus/session-bus/" + machineId + "-" + number)) return false;
    return !IbusAddressFor(configDir != nullptr && *configDir == '/'
                               ? std::string(configDir)
                               : std::string(home) + "/.config",
                           number);
}

SessionBusForInit::SessionBusForInit() {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (std::getenv("IBUS_ADDRESS") != nullptr ||
        !SessionBusNeedsSearch(std::getenv("DBUS_SESSION_BUS_ADDRESS"), runtimeDir,
                               std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"),
                               std::getenv("DISPLAY"), MachineId())) {
        return;
    }
    const std::string folder =
        runtimeDir != nullptr && *runtimeDir == '/' ? runtimeDir : "/nonexistent";
    set_ = setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + folder + "/bus").c_str(), 1) == 0;
}

SessionBusForInit::~SessionBusForInit() {
    if (set_) unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace sdlscreen
