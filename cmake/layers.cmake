# The layers: one static library per folder, linked one way only; the platform's parts are
# layers too (platform/system, platform/gdi, ...). Each layer may include the headers of its own
# folder and of the layers it links (and theirs, down to the platform's face, the headers at
# platform/'s root, which every layer may include); an include that points up, or sideways to a
# layer it does not link, fails the build in that layer's include check, before anything is
# compiled. The headers in a platform part's internal/ are the platform's own: its other parts
# may include them (by the same rule), the layers above may not.
#
#   pelmora_layer(<name> [FOLDER <folder>] SOURCES <file>... LINKS <lower layer>...
#                 [HEADERS <folder>...])
#
# makes the static library <name> (of the folder <name>, or FOLDER) from SOURCES, links it PUBLIC
# to LINKS and checks every .h and .cpp below the folder that no deeper layer holds. HEADERS
# names header-only folders the layer may also include (and so may every layer above it). With
# no SOURCES it makes a library of headers only (the platform's face, which links its parts).
set(PELMORA_CHECK_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)
set(PELMORA_LINK_CHECK_MAIN ${CMAKE_CURRENT_LIST_DIR}/link_check_main.cpp)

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

# Adds the include check of a layer's folder as a step that target waits for. The checks are made
# once every layer is known (the end of the top folder), so a file of platform/ is told from one
# of platform/window/ whatever the order the layers were made in.
function(pelmora_check_layer_includes target folder)
  set_property(GLOBAL APPEND PROPERTY pelmora_layer_folders ${folder})
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\"
                 CALL pelmora_add_layer_include_check ${target} ${folder})")
endfunction()

function(pelmora_add_layer_include_check target folder)
  get_property(allowed GLOBAL PROPERTY pelmora_layer_allows_${target})
  get_property(layer_folders GLOBAL PROPERTY pelmora_layer_folders)
  set(known ${PELMORA_TOP_FOLDERS} ${layer_folders})
  list(REMOVE_DUPLICATES known)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/layers/${target}.includes-checked)
  string(REPLACE ";" "," allowed_arg "${allowed}")
  string(REPLACE ";" "," known_arg "${known}")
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

# The folders a layer may include: its own, HEADERS, the platform's face and those of LINKS.
function(pelmora_layer_allows name folder)
  cmake_parse_arguments(ARG "" "" "LINKS;HEADERS" ${ARGN})
  set(allowed ${folder} ${ARG_HEADERS} platform)
  foreach(lower IN LISTS ARG_LINKS)
    if(lower MATCHES "::")
      continue()  # a system library (PkgConfig::SDL2, Threads::Threads)
    endif()
    get_property(lower_allows GLOBAL PROPERTY pelmora_layer_allows_${lower})
    if(NOT lower_allows)
      message(FATAL_ERROR "layer ${name}: ${lower} is not a layer below it (add it first)")
    endif()
    list(APPEND allowed ${lower_allows})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY pelmora_layer_allows_${name} ${allowed})
endfunction()

function(pelmora_layer name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;LINKS;HEADERS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${name})
  endif()
  pelmora_layer_allows(${name} ${ARG_FOLDER} LINKS ${ARG_LINKS} HEADERS ${ARG_HEADERS})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
  pelmora_check_layer_includes(${name} ${ARG_FOLDER})
  # One line of build/layers/layers.txt, from which scripts/layer_picture.py draws the README's
  # picture: the layer, its folder, the folders it links and may include, and its kind.
  set_property(GLOBAL PROPERTY pelmora_layer_folder_${name} ${ARG_FOLDER})
  set(linked)
  foreach(lower IN LISTS ARG_LINKS)
    get_property(lower_folder GLOBAL PROPERTY pelmora_layer_folder_${lower})
    if(lower_folder)
      list(APPEND linked ${lower_folder})
    endif()
  endforeach()
  set(kind library)
  if(NOT ARG_SOURCES)
    set(kind headers)
  endif()
  string(REPLACE ";" "," linked "${linked}")
  string(REPLACE ";" "," headers "${ARG_HEADERS}")
  set_property(GLOBAL APPEND PROPERTY pelmora_layer_lines
               "${name}|${ARG_FOLDER}|${linked}|${headers}|${kind}")
endfunction()

# Writes build/layers/layers.txt once every layer is known; the test
# readme.LayerPictureMatchesTheBuild fails when README.md's picture is not the one it gives.
function(pelmora_write_layers)
  get_property(lines GLOBAL PROPERTY pelmora_layer_lines)
  string(REPLACE ";" "\n" text "${lines}")
  file(WRITE ${CMAKE_BINARY_DIR}/layers/layers.txt "${text}\n")
endfunction()

function(pelmora_layer_picture_test)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pelmora_write_layers)
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    return()
  endif()
  set(script ${CMAKE_SOURCE_DIR}/scripts/layer_picture.py)
  add_test(NAME readme.LayerPictureMatchesTheBuild
           COMMAND ${Python3_EXECUTABLE} ${script} ${CMAKE_BINARY_DIR}/layers/layers.txt
                   --check ${CMAKE_SOURCE_DIR}/README.md)
  # The check fails on a picture that lost a link: a README whose state/ links nothing.
  set(stale ${CMAKE_BINARY_DIR}/layers/stale-readme.md)
  file(WRITE ${stale} "<!-- the layer picture: scripts/layer_picture.py draws it from the build -->\n"
                      "```\nlayer   links\nstate/\n```\n")
  add_test(NAME readme.StaleLayerPictureFails
           COMMAND ${Python3_EXECUTABLE} ${script} ${CMAKE_BINARY_DIR}/layers/layers.txt
                   --check ${stale})
  set_tests_properties(readme.StaleLayerPictureFails PROPERTIES PASS_REGULAR_EXPRESSION
    "the layer picture differs from the build's layers")
endfunction()

# The include check of a folder that holds programs rather than a layer (shell/program): its
# files may include what a layer linking LINKS may; every target in TARGETS waits for it.
function(pelmora_program_includes name)
  cmake_parse_arguments(ARG "" "FOLDER" "LINKS;TARGETS" ${ARGN})
  pelmora_layer_allows(${name} ${ARG_FOLDER} LINKS ${ARG_LINKS})
  add_custom_target(${name})
  foreach(target IN LISTS ARG_TARGETS)
    add_dependencies(${target} ${name})
  endforeach()
  pelmora_check_layer_includes(${name} ${ARG_FOLDER})
endfunction()

# A layer's link check: an executable made of the whole layer and the layers below it and nothing
# else, so a call that points up (GDI into the window manager) fails to link.
function(pelmora_link_check name)
  add_executable(${name}-link-check ${PELMORA_LINK_CHECK_MAIN})
  target_link_libraries(${name}-link-check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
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
  # The same inside the platform: the window manager reaching up into the command bar, beside
  # the face, a header of its own and one of GDI's internal/ headers, which pass; and a reader
  # file reaching into the window manager's internal/ headers, which no layer above may.
  set(platform_known platform,platform/gdi,platform/window,platform/ui,reader)
  file(WRITE ${root}/platform/window/reaches_up.cpp
       "#include \"platform/window.h\"\n#include \"platform/window/internal/window_record.h\"\n"
       "#include \"platform/gdi/internal/gdi_objects.h\"\n#include \"platform/ui/internal/tooltip.h\"\n")
  add_test(NAME layers.PlatformUpwardIncludeIsNamed
           COMMAND ${CMAKE_COMMAND} -DLAYER=platform_window -DFOLDER=platform/window
                   -DALLOWED=platform/window,platform,platform/gdi -DKNOWN=${platform_known}
                   -DSOURCE_DIR=${root} -DSTAMP=${root}/platform-checked -P ${PELMORA_CHECK_INCLUDES})
  set_tests_properties(layers.PlatformUpwardIncludeIsNamed PROPERTIES PASS_REGULAR_EXPRESSION
    "platform/window/reaches_up.cpp:4: includes \"platform/ui/internal/tooltip.h\", but platform_window may include only platform/window, platform, platform/gdi\n.*platform_window: 1 include")
  file(WRITE ${root}/reader/reaches_in.cpp
       "#include \"platform/api.h\"\n#include \"platform/window/internal/window_record.h\"\n")
  add_test(NAME layers.PlatformInternalIncludeIsNamed
           COMMAND ${CMAKE_COMMAND} -DLAYER=reader -DFOLDER=reader
                   -DALLOWED=reader,platform,platform/gdi,platform/window,platform/ui
                   -DKNOWN=${platform_known} -DSOURCE_DIR=${root}
                   -DSTAMP=${root}/reader-checked -P ${PELMORA_CHECK_INCLUDES})
  set_tests_properties(layers.PlatformInternalIncludeIsNamed PROPERTIES PASS_REGULAR_EXPRESSION
    "reader/reaches_in.cpp:2: includes \"platform/window/internal/window_record.h\", but the internal/ headers of platform/window are for platform/ only\n.*reader: 1 include")
endfunction()
