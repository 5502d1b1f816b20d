// The one instance of the global record; zero-initialised as the program requires.
#include "shell/app_state.h"

AppState gApp{};
