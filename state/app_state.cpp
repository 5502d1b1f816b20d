// The one instance of the global record; zero-initialised as the program requires.
#include "state/app_state.h"

AppState gApp{};
