# Script mode (cmake -P): writes OUTPUT, a C++ file holding INPUT's bytes as resource TYPE/ID
# that registers itself when the program starts. With TYPE=RES, INPUT is a compiled resource
# script and each of its entries registers.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
# Sixteen bytes per line keeps the generated file readable and the compiler fast.
string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
if(TYPE STREQUAL "RES")
  set(what "compiled resources")
  set(register "RegisterResourceFile(kBytes, ${size})")
else()
  set(what "resource ${TYPE}/${ID}")
  set(register "RegisterResources(&kEntry, 1)")
  set(entry "const ResourceEntry kEntry{${TYPE}, ${ID}, kBytes, ${size}};\n")
endif()
file(WRITE "${OUTPUT}"
"// Generated from ${INPUT}: ${what}, ${size} bytes.\n"
"#include \"platform/resources.h\"\n"
"namespace {\n"
"alignas(8) const unsigned char kBytes[] = {\n${bytes}0};\n"
"${entry}"
"[[maybe_unused]] const int kRegistered = ${register};\n"
"}  // namespace\n")
