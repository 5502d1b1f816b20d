# The program's numbers come from resources/ids.h, their one home: every "#define NAME NUMBER"
# line there becomes the CMake variable NAME. Editing the header reconfigures.
set(PELMORA_IDS_HEADER ${CMAKE_SOURCE_DIR}/resources/ids.h)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PELMORA_IDS_HEADER})
file(STRINGS ${PELMORA_IDS_HEADER} pelmora_id_lines REGEX "^#define[ \t]+[A-Z_0-9]+[ \t]+\\(?-?[0-9]+")
foreach(line IN LISTS pelmora_id_lines)
  string(REGEX MATCH "^#define[ \t]+([A-Z_0-9]+)[ \t]+\\(?(-?[0-9]+)" _ "${line}")
  set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()
foreach(name IDR_ARTICLE_BASE IDR_SECTION_INDEX ARTICLE_COUNT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "resources/ids.h does not define ${name}")
  endif()
endforeach()
