# The layers: one static library per folder above platform/, linked one way only. Each layer may
# include the headers of its own folder and of the layers it links (and theirs, down to the
# platform); an include that points up, or sideways to a layer it does not link, fails the
# build in that layer's include check, before anything is compiled.
#
#   pelmora_layer(<folder> SOURCES <file>... LINKS <lower layer>... [HEADERS <folder>...])
#
# makes the static library <folder> from SOURCES, links it PUBLIC to LINKS and checks every .h
# and .cpp below the folder. HEADERS names header-only folders the layer may also include (and
# so may every layer above it). The platform is the bottom layer: platform/ includes only itself.
set(PELMORA_CHECK_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)

# Every top-level folder of the tree: an include whose first part names one of these is one of
# ours and must be allowed; anything else (<gtest/gtest.h>, "ft2build.h") is not checked.
file(GLOB pelmora_top_entries LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}
     ${CMAKE_SOURCE_DIR}/*)
set(PELMORA_TOP_FOLDERS)
foreach(entry IN LISTS pelmora_top_entries)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${entry} AND NOT entry MATCHES "^(\\.|build)")
    list(APPEND PELMORA_TOP_FOLDERS ${entry})
  endif()
endforeach()

# Adds the include check of folder as a step that target waits for.
function(pelmora_check_layer_includes target folder)
  get_property(allowed GLOBAL PROPERTY pelmora_layer_allows_${target})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/layers/${target}.includes-checked)
  string(REPLACE ";" "," allowed_arg "${allowed}")
  string(REPLACE ";" "," known_arg "${PELMORA_TOP_FOLDERS}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${target} -DFOLDER=${folder} -DALLOWED=${allowed_arg}
            -DKNOWN=${known_arg} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${PELMORA_CHECK_INCLUDES}
    DEPENDS ${files} ${PELMORA_CHECK_INCLUDES}
    COMMENT "Checking that ${folder}/ includes only its own and lower layers"
    VERBATIM)
  add_custom_target(${target}-includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}-includes)
endfunction()

# The platform is the bottom layer; its own CMakeLists.txt makes the library.
function(pelmora_platform_layer)
  set_property(GLOBAL PROPERTY pelmora_layer_allows_platform platform)
  pelmora_check_layer_includes(platform platform)
endfunction()

# The platform's parts (platform/CMakeLists.txt) get the same check one level down: the PATHS of
# a part (its sub-folders of platform/, and single files there) may include "platform/<sub>/..."
# only for its own sub-folders, those of the platform parts it LINKS, and internal/, whose
# headers every part shares (each says which file owns it). Includes of the public headers in
# platform/ itself are left to the parts' link checks.
function(pelmora_platform_part_includes target)
  cmake_parse_arguments(ARG "" "" "PATHS;LINKS" ${ARGN})
  set(root ${CMAKE_SOURCE_DIR}/platform)
  set(allowed internal)
  set(folders)
  set(files)
  foreach(path IN LISTS ARG_PATHS)
    list(APPEND folders platform/${path})
    if(IS_DIRECTORY ${root}/${path})
      list(APPEND allowed ${path})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/${path}/*.h ${root}/${path}/*.cpp)
      list(APPEND files ${found})
    else()
      list(APPEND files ${root}/${path})
    endif()
  endforeach()
  foreach(lower IN LISTS ARG_LINKS)
    get_property(lower_allows GLOBAL PROPERTY pelmora_platform_part_allows_${lower})
    list(APPEND allowed ${lower_allows})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY pelmora_platform_part_allows_${target} ${allowed})
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  set(known)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${root}/${entry})
      list(APPEND known ${entry})
    endif()
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/layers/${target}.part-includes-checked)
  string(REPLACE ";" "," allowed_arg "${allowed}")
  string(REPLACE ";" "," known_arg "${known}")
  string(REPLACE ";" "," folder_arg "${folders}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${target} -DFOLDER=${folder_arg} -DPREFIX=platform
            -DALLOWED=${allowed_arg} -DKNOWN=${known_arg} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            -DSTAMP=${stamp} -P ${PELMORA_CHECK_INCLUDES}
    DEPENDS ${files} ${PELMORA_CHECK_INCLUDES}
    COMMENT "Checking that the ${target} part includes only its own and lower parts"
    VERBATIM)
  add_custom_target(${target}-part-includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}-part-includes)
endfunction()

function(pelmora_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;HEADERS" ${ARGN})
  set(allowed ${name} ${ARG_HEADERS})
  foreach(lower IN LISTS ARG_LINKS)
    get_property(lower_allows GLOBAL PROPERTY pelmora_layer_allows_${lower})
    if(NOT lower_allows)
      message(FATAL_ERROR "layer ${name}: ${lower} is not a layer below it (add it first)")
    endif()
    list(APPEND allowed ${lower_allows})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY pelmora_layer_allows_${name} ${allowed})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  pelmora_check_layer_includes(${name} ${name})
endfunction()

# A test that the check still catches what it is for: a glyphs file reaching up into reader/,
# written into the build folder, must fail with the file and the include named.
function(pelmora_layer_check_test)
  set(root ${CMAKE_BINARY_DIR}/layers/upward-include)
  file(WRITE ${root}/glyphs/reaches_up.cpp "#include \"glyphs/draw.h\"\n#include \"reader/article_view.h\"\n")
  add_test(NAME layers.UpwardIncludeFailsTheBuild
           COMMAND ${CMAKE_COMMAND} -DLAYER=glyphs -DFOLDER=glyphs -DALLOWED=glyphs,state,platform
                   -DKNOWN=glyphs,reader,state,platform -DSOURCE_DIR=${root}
                   -DSTAMP=${root}/checked -P ${PELMORA_CHECK_INCLUDES})
  set_tests_properties(layers.UpwardIncludeFailsTheBuild PROPERTIES WILL_FAIL ON)
  add_test(NAME layers.UpwardIncludeIsNamed
           COMMAND ${CMAKE_COMMAND} -DLAYER=glyphs -DFOLDER=glyphs -DALLOWED=glyphs,state,platform
                   -DKNOWN=glyphs,reader,state,platform -DSOURCE_DIR=${root}
                   -DSTAMP=${root}/checked -P ${PELMORA_CHECK_INCLUDES})
  set_tests_properties(layers.UpwardIncludeIsNamed PROPERTIES PASS_REGULAR_EXPRESSION
    "glyphs/reaches_up.cpp:2: includes \"reader/article_view.h\", but glyphs may include only")
  # The same one level down: the window manager reaching up into the command bar, beside a
  # file of its own part and a shared internal header, which pass.
  file(WRITE ${root}/platform/window/reaches_up.cpp
       "#include \"platform/window.h\"\n#include \"platform/internal/window_record.h\"\n"
       "#include \"platform/gdi/objects.h\"\n#include \"platform/commandbar/tooltip.h\"\n")
  add_test(NAME layers.PlatformUpwardIncludeIsNamed
           COMMAND ${CMAKE_COMMAND} -DLAYER=platform_window -DFOLDER=platform/window
                   -DPREFIX=platform -DALLOWED=internal,window,screen,gdi
                   -DKNOWN=internal,window,screen,gdi,commandbar -DSOURCE_DIR=${root}
                   -DSTAMP=${root}/platform-checked -P ${PELMORA_CHECK_INCLUDES})
  set_tests_properties(layers.PlatformUpwardIncludeIsNamed PROPERTIES PASS_REGULAR_EXPRESSION
    "platform/window/reaches_up.cpp:4: includes \"platform/commandbar/tooltip.h\", but platform_window may include only internal, window, screen, gdi\n.*platform_window: 1 include")
endfunction()
