# Shared build settings and helpers for every area.

if(WIN32)
  set(VODED_WINDOWS ON)
else()
  set(VODED_WINDOWS OFF)
endif()

add_compile_options(-Wall -Wextra)
if(VODED_WINDOWS)
  # Unicode off: the monitor is an 8-bit ANSI program; target Windows 7 APIs.
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

if(VODED_SANITIZE AND NOT VODED_WINDOWS)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# GoogleTest from Debian's source package, built with the tree's own compiler.
macro(voded_add_googletest)
  set(VODED_GTEST_SRC /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${VODED_GTEST_SRC} ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL SYSTEM)
endmacro()

# voded_test(NAME <name> SOURCES <files...> [LIBS <libs...>] [LABELS <labels...>]
#            [TIMEOUT <seconds>] [NO_MAIN])
# One executable per area: under Wine every process start costs about a second.
function(voded_test)
  cmake_parse_arguments(T "NO_MAIN" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_NO_MAIN)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  endif()
  if(VODED_WINDOWS)
    target_link_options(${T_NAME} PRIVATE -mconsole)
    if(TARGET voded_gdi_counter)
      target_link_libraries(${T_NAME} PRIVATE voded_gdi_counter)
    endif()
  endif()
  # Each run leaves its results in <name>.gtest.xml beside it (a path relative to the working
  # directory, which Wine and the native tree read alike): ctest counts a run whose cases
  # were skipped as passed, so scripts/test reads the skips from there.
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_color=no --gtest_output=xml:${T_NAME}.gtest.xml
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(labels ${T_LABELS} gtest)
  if(VODED_WINDOWS)
    list(APPEND labels wine)
  else()
    list(APPEND labels native)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${labels}")
endfunction()

# voded_fuzz_library(<lib> <out-var>)
# A copy of a static library built with coverage instrumentation, so that libFuzzer sees the
# edges and comparisons inside the library and not only in the harness. The tests keep
# linking the plain library. The libraries it links are copied the same way.
function(voded_fuzz_library lib out)
  set(copy ${lib}_fuzzcov)
  set(${out} ${copy} PARENT_SCOPE)
  if(TARGET ${copy})
    return()
  endif()
  get_target_property(source_dir ${lib} SOURCE_DIR)
  get_target_property(sources ${lib} SOURCES)
  set(absolute)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
    list(APPEND absolute ${source})
  endforeach()
  add_library(${copy} STATIC ${absolute})
  target_compile_options(${copy} PRIVATE -fsanitize=fuzzer-no-link)
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
    get_target_property(values ${lib} ${property})
    if(values)
      set_property(TARGET ${copy} APPEND PROPERTY ${property} ${values})
    endif()
  endforeach()
  foreach(property INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(values ${lib} ${property})
    if(values)
      set_property(TARGET ${copy} APPEND PROPERTY ${property} ${values})
    endif()
  endforeach()
  get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
  if(links)
    voded_fuzz_link(${copy} PUBLIC ${links})
  endif()
endfunction()

# voded_fuzz_link(<target> <scope> <libs...>): links the instrumented copy of each static
# library target among <libs>, and anything else as it is.
function(voded_fuzz_link target scope)
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib})
      get_target_property(type ${lib} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        voded_fuzz_library(${lib} lib)
      endif()
    endif()
    target_link_libraries(${target} ${scope} ${lib})
  endforeach()
endfunction()

# voded_fuzzer(NAME <name> SOURCES <files...> [LIBS <libs...>] [SECONDS <n>])
# A libFuzzer target, run by ctest for a bounded time over its corpus folder, with a fixed
# seed (a failure reproduces) and a per-input time limit (a hang is reported with its input).
# The project's static libraries it names are linked as instrumented copies.
function(voded_fuzzer)
  cmake_parse_arguments(F "" "NAME;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT VODED_FUZZ)
    return()
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  voded_fuzz_link(${F_NAME} PRIVATE ${F_LIBS})
  if(NOT F_SECONDS)
    set(F_SECONDS 30)
  endif()
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}-corpus)
  file(MAKE_DIRECTORY ${corpus})
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME})
  # The time limit is per input and generous: CI shares two cores, and an input takes
  # milliseconds, so only a real hang reaches it.
  add_test(NAME ${F_NAME}
           COMMAND ${F_NAME} -max_total_time=${F_SECONDS} -seed=1 -timeout=60 -rss_limit_mb=1024
                   -print_final_stats=0 ${corpus} ${seeds})
  math(EXPR limit "${F_SECONDS} + 120")
  set_tests_properties(${F_NAME} PROPERTIES TIMEOUT ${limit} LABELS "fuzz;native")
endfunction()

# voded_benchmark(NAME <name> SOURCES <files...> [LIBS <libs...>])
# Google Benchmark natively; under Wine a plain program with in-process timers.
function(voded_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT VODED_BENCH)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS})
  if(VODED_WINDOWS)
    target_link_options(${B_NAME} PRIVATE -mconsole)
  else()
    find_package(benchmark REQUIRED)
    target_link_libraries(${B_NAME} PRIVATE benchmark::benchmark benchmark::benchmark_main)
  endif()
endfunction()

# voded_lean_program(<target>)
# A Windows program as it ships. Its sections start on page boundaries in the file, so Wine
# maps them from the file (only the pages used become resident) instead of reading the whole
# image into private memory. Its debug information goes to <file>.debug beside it, named in
# the executable's .gnu_debuglink so debuggers find it.
function(voded_lean_program target)
  if(NOT VODED_WINDOWS)
    return()
  endif()
  target_link_options(${target} PRIVATE -Wl,--file-alignment=0x1000)
  if(NOT CMAKE_OBJCOPY)
    return()
  endif()
  set(exe $<TARGET_FILE:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${exe} ${exe}.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-debug ${exe}
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${exe}.debug ${exe}
    VERBATIM)
endfunction()
