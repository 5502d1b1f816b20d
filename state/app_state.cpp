// The one instance of the global record; zero-initialised as the program requires.
#include "state/app_state.h"

AppState gApp{};

void SetLesson(int n) {
    if (n != 0) {
        if (static_cast<std::uint16_t>(n) == gApp.Lesson) return;
        gApp.Lesson = static_cast<std::uint16_t>(n);
    } else {
        if (gApp.Lesson != 0) return;
        gApp.Lesson = 1;
    }
    gApp.LastPosition = 0;
    gApp.LastOffset = 0;
}
