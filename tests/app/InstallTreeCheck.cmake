# Installs the build into a scratch prefix and checks what a desktop finds there: the menu entry, the
# icons (PNG images of their theme folder's size), the read-only resources, and a farm that runs from
# the installed tree and reads its string table there.
# Usage: cmake -DBUILD_DIR=... -DPREFIX=... -P InstallTreeCheck.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

set(entry ${PREFIX}/share/applications/farm-days.desktop)
if(NOT EXISTS ${entry})
  message(FATAL_ERROR "no menu entry at ${entry}")
endif()
# Whole lines only; the categories are written with @ for their semicolons, which a CMake list splits on.
file(READ ${entry} text)
set(text "\n${text}\n")
foreach(want "[Desktop Entry]" "Type=Application" "Name=Farm Days" "Exec=farm" "Icon=farm-days"
             "Categories=Game@Simulation@")
  string(REPLACE "@" ";" want "${want}")
  string(FIND "${text}" "\n${want}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the menu entry lacks the line '${want}'")
  endif()
endforeach()

foreach(side 64 256)
  set(png ${PREFIX}/share/icons/hicolor/${side}x${side}/apps/farm-days.png)
  if(NOT EXISTS ${png})
    message(FATAL_ERROR "no ${side}x${side} icon at ${png}")
  endif()
  # The signature, then the IHDR chunk's width and height as big-endian words.
  file(READ ${png} head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 32 16 size)
  math(EXPR hex "${side}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" hex "${hex}")
  string(LENGTH "${hex}" n)
  math(EXPR pad "8 - ${n}")
  string(REPEAT "0" ${pad} zeros)
  set(word "${zeros}${hex}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "${word}${word}")
    message(FATAL_ERROR "${png} is not a ${side}x${side} PNG (header ${head})")
  endif()
endforeach()

if(NOT EXISTS ${PREFIX}/share/farm/stringtable/lang-en.ini)
  message(FATAL_ERROR "the resources are not installed under share/farm")
endif()
execute_process(COMMAND ${PREFIX}/bin/farm --headless --data-dir ${PREFIX}/data --lang en --frames 5
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed farm exited with ${rc}: ${err}")
endif()
if(err MATCHES "not found")
  message(FATAL_ERROR "the installed farm misses a resource: ${err}")
endif()
message(STATUS "install tree at ${PREFIX} checked")
