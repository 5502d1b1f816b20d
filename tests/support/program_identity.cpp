// Test and benchmark programs stand where the program's main() does: they hand the platform the
// program's identity before main, so the settings file, the link's socket and the window's title
// are the program's own (below the XDG folders each test points at a private place).
#include "shell/program_identity.h"

namespace {

[[maybe_unused]] const bool kIdentityHandedIn = (HandInProgramIdentity(nullptr), true);

}  // namespace
