# The program's version, in one place: --version, the About box, the update request and the
# Debian package read it from here.
set(PELMORA_VERSION "1.83f")
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/generated/pelmora_version.h
               @ONLY)
add_library(pelmora_version INTERFACE)
target_include_directories(pelmora_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
