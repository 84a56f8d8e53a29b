# The game's floors: each folder of game/ includes only the floors below it (see the README's
# "Where things are"). Run as: cmake -DSOURCE_DIR=<repository> -P game_floors.cmake
cmake_minimum_required(VERSION 3.20)
set(floors
  "util|util"
  "progress|util progress"
  "recordings|util recordings"
  "frame|util progress frame"
  "activities|util progress frame activities")
set(failed FALSE)
foreach(floor IN LISTS floors)
  string(REPLACE "|" ";" parts "${floor}")
  list(GET parts 0 folder)
  list(GET parts 1 allowed)
  string(REPLACE " " ";" allowed "${allowed}")
  file(GLOB files "${SOURCE_DIR}/game/${folder}/*.h" "${SOURCE_DIR}/game/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"game/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"game/([a-z_]+)/.*" "\\1" target "${line}")
      if(NOT target IN_LIST allowed)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
        message(SEND_ERROR "${name} includes game/${target}/, a floor above game/${folder}/: ${line}")
        set(failed TRUE)
      endif()
    endforeach()
  endforeach()
endforeach()
if(NOT failed)
  message(STATUS "every floor of game/ includes only the floors below it")
endif()
