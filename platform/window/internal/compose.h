// The compositor (platform/window/screen/compose.cpp): copies the visible top-level surfaces onto
// the screen image and presents it. The loop calls it when it goes idle.
#pragma once

// Composes and presents the screen when something changed since the last time.
void PresentIfChanged();
