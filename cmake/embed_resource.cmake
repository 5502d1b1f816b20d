# Script mode (cmake -P): writes OUTPUT, a C++ file holding INPUT's bytes as resource TYPE/ID
# that registers itself when the program starts.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
# Sixteen bytes per line keeps the generated file readable and the compiler fast.
string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}"
"// Generated from ${INPUT}: resource ${TYPE}/${ID}, ${size} bytes.\n"
"#include \"platform/resources.h\"\n"
"namespace {\n"
"alignas(8) const unsigned char kBytes[] = {\n${bytes}0};\n"
"const ResourceEntry kEntry{${TYPE}, ${ID}, kBytes, ${size}};\n"
"[[maybe_unused]] const int kRegistered = RegisterResources(&kEntry, 1);\n"
"}  // namespace\n")
