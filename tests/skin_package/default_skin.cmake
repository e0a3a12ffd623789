# The committed default skin is what the generator and skinpack make, it
# verifies, and it unpacks to the generator's files. Run by ctest with
# ART, PACK, SKIN (resources/skin) and WORK (a scratch folder).
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}): ${out}${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(same a b)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${a} ${b} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${a} differs from ${b}: run tools/skin-art/make-skin")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/drawn ${WORK}/unpacked)

run(${ART} --members)
string(STRIP "${run_output}" members)
string(REPLACE "\n" ";" members "${members}")
list(LENGTH members count)
if(NOT count EQUAL 37)
  message(FATAL_ERROR "expected 37 members, the generator lists ${count}")
endif()

run(${ART} ${WORK}/drawn)
run(${PACK} pack ${WORK}/drawn ${WORK}/VoDED.skn ${members})
same(${WORK}/VoDED.skn ${SKIN}/VoDED.skn)
run(${PACK} verify ${SKIN}/VoDED.skn)
run(${PACK} unpack ${SKIN}/VoDED.skn ${WORK}/unpacked)
foreach(m IN LISTS members)
  same(${WORK}/drawn/${m} ${SKIN}/${m})
  same(${WORK}/unpacked/${m} ${SKIN}/${m})
endforeach()

# Errors are one line on stderr and a non-zero exit code.
foreach(args "verify;${SKIN}/VoDED.ini" "decompress;${SKIN}/VoDED.ini;${WORK}/x" "list"
             "frobnicate" "pack;--version;12345;${WORK}/drawn;${WORK}/y")
  execute_process(COMMAND ${PACK} ${args} RESULT_VARIABLE rc ERROR_VARIABLE err)
  string(STRIP "${err}" err)
  string(FIND "${err}" "\n" newline)
  if(rc EQUAL 0 OR NOT newline EQUAL -1 OR NOT err MATCHES "^skinpack: ")
    message(FATAL_ERROR "skinpack ${args}: exit ${rc}, stderr \"${err}\"")
  endif()
endforeach()
