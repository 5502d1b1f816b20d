// Writing a whole buffer to a file descriptor, for the parts that keep files (the settings file,
// the face list).
#pragma once

#include <string_view>

// Writes all of bytes to fd, again after an interrupted or short write; false on an error or a
// write that takes nothing.
bool WriteAll(int fd, std::string_view bytes);
