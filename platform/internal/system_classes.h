// The classes every program has without registering them (the controls, menus and the command
// bar). The window layer asks for them before it looks a class name up.
#pragma once

// Registers the built-in classes the first time it is called; later calls do nothing.
void RegisterSystemClasses();
