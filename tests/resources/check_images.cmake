# Script mode: runs the image generators into OUTPUT and fails when any file they write differs
# from the one committed under SOURCE.
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT}/images ${OUTPUT}/icons)
foreach(kind images icons)
  if(kind STREQUAL "images")
    set(script make_images.py)
  else()
    set(script make_icons.py)
  endif()
  execute_process(COMMAND ${PYTHON} ${SOURCE}/${kind}/${script} ${OUTPUT}/${kind}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${kind}/${script} failed: ${result}")
  endif()
  file(GLOB made RELATIVE ${OUTPUT}/${kind} ${OUTPUT}/${kind}/*)
  foreach(name ${made})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${kind}/${name}
                            ${SOURCE}/${kind}/${name} RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      message(FATAL_ERROR "resources/${kind}/${name} is not what ${script} makes: run it")
    endif()
  endforeach()
endforeach()
