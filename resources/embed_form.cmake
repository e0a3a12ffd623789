# Writes a form description with the bytes of files in place of their names.
#   cmake -DIN=<template> -DOUT=<description> -DDIR=<folder of the files>
#         [-DEXTRA_DIR=<folder of files made at build time>] -P embed_form.cmake
# In the template, {@name} becomes {hex bytes}: a .hex file is copied as it is (it holds hex
# text already), any other file is read as bytes and written as hex, 64 digits a line.
file(READ "${IN}" text)
string(REGEX MATCHALL "{@[^}]+}" markers "${text}")
list(REMOVE_DUPLICATES markers)
# CMake's expressions have no counted repeats.
string(REPEAT "[0-9A-Fa-f]" 64 line_of_hex)
foreach(marker IN LISTS markers)
  string(REGEX REPLACE "^{@(.*)}$" "\\1" name "${marker}")
  set(path "${DIR}/${name}")
  if(NOT EXISTS "${path}" AND DEFINED EXTRA_DIR)
    set(path "${EXTRA_DIR}/${name}")
  endif()
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${IN}: ${name} not found in ${DIR}")
  endif()
  if(name MATCHES "\\.hex$")
    file(READ "${path}" hex)
    string(REGEX REPLACE "[ \t\r\n]" "" hex "${hex}")
  else()
    file(READ "${path}" hex HEX)
    string(TOUPPER "${hex}" hex)
  endif()
  string(REGEX REPLACE "(${line_of_hex})" "\\1\n      " hex "${hex}")
  string(REPLACE "${marker}" "{\n      ${hex}}" text "${text}")
endforeach()
# Unchanged output keeps its time stamp, so the resource is not compiled again.
file(CONFIGURE OUTPUT "${OUT}" CONTENT "${text}" @ONLY)
