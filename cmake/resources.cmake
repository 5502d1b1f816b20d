# Resource tables: files embedded in the executable as bytes, found at run time by type and id
# through FindResourceW and friends.
#
#   pelmora_resource_table(<target> [DEPENDS <targets>...] ENTRIES <TYPE> <ID> <FILE> ...)
#
# makes an OBJECT library <target>; linking it into an executable registers its entries.
# TYPE is RCDATA, BITMAP, ICON, GROUP_ICON, DIALOG, MENU, STRING or a number; a relative FILE
# is taken from the current source folder. FILE may be produced by a custom command; name the
# target that produces it under DEPENDS when it is made in another folder.
set(PELMORA_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_resource.cmake)

function(pelmora_resource_table target)
  cmake_parse_arguments(ARG "" "" "ENTRIES;DEPENDS" ${ARGN})
  list(LENGTH ARG_ENTRIES count)
  math(EXPR rest "${count} % 3")
  if(count EQUAL 0 OR NOT rest EQUAL 0)
    message(FATAL_ERROR "pelmora_resource_table(${target}): ENTRIES takes TYPE ID FILE triples")
  endif()
  set(type_RCDATA 10)
  set(type_BITMAP 2)
  set(type_ICON 3)
  set(type_GROUP_ICON 14)
  set(type_DIALOG 5)
  set(type_MENU 4)
  set(type_STRING 6)
  set(sources)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET ARG_ENTRIES ${i} type)
    list(GET ARG_ENTRIES ${j} id)
    list(GET ARG_ENTRIES ${k} file)
    if(DEFINED type_${type})
      set(type ${type_${type}})
    elseif(NOT type MATCHES "^[0-9]+$")
      message(FATAL_ERROR "pelmora_resource_table(${target}): unknown resource type ${type}")
    endif()
    if(NOT id MATCHES "^[0-9]+$" OR id GREATER 65535)
      message(FATAL_ERROR "pelmora_resource_table(${target}): id ${id} is not 0..65535")
    endif()
    if(NOT IS_ABSOLUTE ${file})
      set(file ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources/res_${type}_${id}.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DTYPE=${type} -DID=${id}
              -P ${PELMORA_EMBED_SCRIPT}
      DEPENDS ${file} ${PELMORA_EMBED_SCRIPT}
      COMMENT "Embedding resource ${type}/${id}"
      VERBATIM)
    list(APPEND sources ${out})
  endforeach()
  add_library(${target} OBJECT ${sources})
  target_link_libraries(${target} PRIVATE platform)
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
endfunction()
