# cmake -DSOURCE_DIR=<source tree> -P CoreIncludes.cmake
# Fails when a file of the core (board, geometry, pictures) includes a window header: the core is
# built and tested without the windows.
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/core/* ${SOURCE_DIR}/src/game/*
  ${SOURCE_DIR}/src/pictures/*)
set(found "")
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]forms/")
  if(lines)
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    foreach(line ${lines})
      list(APPEND found "${name}: ${line}")
    endforeach()
  endif()
endforeach()
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "The core includes window headers:\n${text}")
endif()
list(LENGTH sources total)
message(STATUS "${total} files of the core include no window header")
