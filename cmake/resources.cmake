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

# Resource scripts: a standard .rc compiled by GNU windres into a .res under the build folder,
# every numbered entry of which is embedded and registered at start-up.
#
#   pelmora_add_resource_script(<target> <script.rc>
#                               [INCLUDE_DIRECTORIES <dirs>...] [DEPENDS <files or targets>...])
#
# <target> is an executable or OBJECT library to embed into; when it does not exist yet it is
# made as an OBJECT library, as pelmora_resource_table does. The script's folder, the source
# root and the current build folder are on the include path, so a script may #include
# "resources/ids.h" and name a file produced at build time. The headers the script includes
# are tracked by the preprocessor; the files its BITMAP, ICON and RCDATA lines name are found
# by reading the script, and anything else it needs goes under DEPENDS.
function(pelmora_add_resource_script target script)
  cmake_parse_arguments(ARG "" "" "INCLUDE_DIRECTORIES;DEPENDS" ${ARGN})
  find_program(PELMORA_WINDRES x86_64-w64-mingw32-windres)
  find_program(PELMORA_CPP cpp)
  if(NOT PELMORA_WINDRES OR NOT PELMORA_CPP)
    message(FATAL_ERROR "Resource scripts need x86_64-w64-mingw32-windres and cpp: install "
                        "binutils-mingw-w64-x86-64 (scripts/packages.sh lists it)")
  endif()
  if(NOT IS_ABSOLUTE ${script})
    set(script ${CMAKE_CURRENT_SOURCE_DIR}/${script})
  endif()
  get_filename_component(script_dir ${script} DIRECTORY)
  get_filename_component(stem ${script} NAME_WE)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources/${stem}.res)
  set(depfile ${res}.d)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources/${stem}_res.cpp)

  # Files named by resource lines: ID TYPE "file" (a quoted name ending the line).
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  file(STRINGS ${script} lines REGEX "^[ \t]*[A-Za-z0-9_]+[ \t]+(BITMAP|ICON|RCDATA|CURSOR)[ \t].*\"[ \t]*$")
  set(named_files)
  foreach(line ${lines})
    string(REGEX MATCH "\"([^\"]+)\"[ \t]*$" _ "${line}")
    set(name ${CMAKE_MATCH_1})
    if(IS_ABSOLUTE ${name})
      list(APPEND named_files ${name})
    elseif(EXISTS ${script_dir}/${name})
      list(APPEND named_files ${script_dir}/${name})
    else()
      # Not in the source folder: made in the build folder at build time.
      list(APPEND named_files ${CMAKE_CURRENT_BINARY_DIR}/${name})
    endif()
  endforeach()

  set(includes)
  foreach(dir ${script_dir} ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}
      ${ARG_INCLUDE_DIRECTORIES})
    list(APPEND includes --include-dir=${dir})
  endforeach()
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${PELMORA_WINDRES} --preprocessor=${PELMORA_CPP} -DRC_INVOKED
            --preprocessor-arg=-MD --preprocessor-arg=-MT --preprocessor-arg=${res}
            --preprocessor-arg=-MF --preprocessor-arg=${depfile}
            ${includes} -O res -i ${script} -o ${res}
    DEPENDS ${script} ${named_files} ${ARG_DEPENDS}
    DEPFILE ${depfile}
    WORKING_DIRECTORY ${script_dir}
    COMMENT "Compiling resource script ${stem}.rc"
    VERBATIM)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${res} -DOUTPUT=${source} -DTYPE=RES
            -P ${PELMORA_EMBED_SCRIPT}
    DEPENDS ${res} ${PELMORA_EMBED_SCRIPT}
    COMMENT "Embedding ${stem}.res"
    VERBATIM)
  if(TARGET ${target})
    get_target_property(kind ${target} TYPE)
    if(NOT kind STREQUAL "EXECUTABLE" AND NOT kind STREQUAL "OBJECT_LIBRARY")
      # A static library would let the linker drop the self-registering object.
      message(FATAL_ERROR "pelmora_add_resource_script(${target}): embed into an executable "
                          "or an OBJECT library, not a ${kind}")
    endif()
    target_sources(${target} PRIVATE ${source})
  else()
    add_library(${target} OBJECT ${source})
    target_link_libraries(${target} PRIVATE platform)
  endif()
endfunction()
