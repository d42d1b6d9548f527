# Shared build settings and the helpers every folder uses.
set(VELMORA_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

find_program(VELMORA_CCACHE ccache)
if(VELMORA_CCACHE)
  # base_dir makes paths inside the checkout relative, so a clone in another folder hits the cache.
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=true CCACHE_SLOPPINESS=pch_defines,time_macros ${VELMORA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

# lld links the many test programs far faster than the default linker.
find_program(VELMORA_LLD ld.lld)
if(VELMORA_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The optimised builds. The program users run is RelWithDebInfo (./build-and-run.sh): -O2 with
# debugging information, so a crash report or a debugger still shows variables and lines that
# follow the source; -O3's extra inlining and unrolling grows the code for little gain on paths
# that mostly wait for the user. What -O2 lacks for the hot loops (pixel fills and copies, text
# runs, the dataset's row walk) is the vectoriser's cost model: at -O2 GCC vectorises only loops
# that need no scalar remainder, which a span of any width always does; the dynamic model, as
# -O3 uses it, vectorises them. Release is the same code without the debugging information, so
# the benchmarks (built as Release) measure exactly what users run.
set(VELMORA_OPTIMIZE_FLAGS "-O2 -DNDEBUG")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  string(APPEND VELMORA_OPTIMIZE_FLAGS " -fvect-cost-model=dynamic")
endif()
# Variable locations are tracked without GCC's assignment tracking: variables and lines are all
# still there, a variable the optimiser moved is sometimes shown as optimised out, and compiling
# takes about a seventh less time (measured on a batch of the class library).
set(VELMORA_DEBUG_INFO_FLAGS "-g")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  string(APPEND VELMORA_DEBUG_INFO_FLAGS " -fno-var-tracking-assignments")
endif()
foreach(lang C CXX)
  set(CMAKE_${lang}_FLAGS_RELEASE "${VELMORA_OPTIMIZE_FLAGS}")
  set(CMAKE_${lang}_FLAGS_RELWITHDEBINFO "${VELMORA_OPTIMIZE_FLAGS} ${VELMORA_DEBUG_INFO_FLAGS}")
endforeach()

add_compile_options(-Wall -Wextra -Wno-unused-parameter -fdiagnostics-color=always)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 sees overlapping copies inside std::string's own inlined code when a short literal is
  # assigned or inserted (GCC bug 105329); the copies cannot overlap, so the report is noise.
  add_compile_options(-Wno-restrict)
endif()
if(VELMORA_WERROR)
  # A warning stops the build: new code arrives warning-free or not at all.
  add_compile_options(-Werror)
endif()
if(VELMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELMORA_FUZZ needs Clang (CXX=clang++)")
  endif()
  # Every library is instrumented for coverage; only the fuzz programs link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VELMORA_COVERAGE)
  # Clang's source-based coverage over every program (scripts/coverage.sh): what the tests run.
  # A function local to a file is counted under the file's name without its folder, and every
  # batch of every library is a unity_<n>_cxx.cxx: without a unique suffix on such names, two
  # batches' helpers of one name share (and garble) one count.
  add_compile_options(-fprofile-instr-generate -fcoverage-mapping -funique-internal-linkage-names)
  add_link_options(-fprofile-instr-generate)
endif()
if(VELMORA_SANITIZE)
  # UndefinedBehaviorSanitizer without its null, alignment and vptr checks: unoptimised, those
  # three instrument every member access and nearly double the compiling (a batch of the class
  # library: 118 s of processor time with them, 55 s without), while AddressSanitizer already
  # stops at the use of a null or freed object and x86 reads unaligned data as it is. The checks
  # kept are the arithmetic ones (overflow, shifts, division, float to integer) and bounds.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr,null,alignment -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  # Programs at a fixed address: a position-independent sanitized test program spent over half of
  # its start resolving millions of relocations (mostly the sanitizer's records of globals) before
  # its first test, and each suite starts it again.
  add_link_options(-fsanitize=address,undefined -no-pie)
endif()

# Each library compiles its sources in batches of VELMORA_UNITY_BATCH_SIZE files, one compiler
# run per batch: the class library's headers are read once per batch instead of once per file,
# which is most of a clean build's time. Names local to a file (anonymous namespaces, statics)
# therefore share a scope with the other files of its batch and must be distinct within the
# library; one helper that several files need lives in one place (an *Internal.h), not in copies.
option(VELMORA_UNITY "Compile each library in batches of files (unity build)" ON)
# Sixteen rather than eight: a clean build (CI's, twice) spends less, mostly on the inline code
# each batch emits again (the class library as one batch took a sixth less than in batches of
# eight); an edit recompiles a larger batch, which the compiler cache softens.
set(VELMORA_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per batch in a unity build")

# velmora_batch_sources(<target>)
# Compiles the target's sources in batches of VELMORA_UNITY_BATCH_SIZE files (when VELMORA_UNITY).
function(velmora_batch_sources target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${VELMORA_UNITY}
                        UNITY_BUILD_BATCH_SIZE ${VELMORA_UNITY_BATCH_SIZE})
  if(VELMORA_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch GCC takes every source but the first for a header, and warns of a class with
    # a member of a file-local type as it would in a header; in a source file that is sound.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# velmora_library(<target> DIR <folder> [PUBLIC <targets>...] [PRIVATE <targets>...])
# One static library per folder: every .cpp directly in the folder belongs to it, so adding a
# module means adding its files, nothing else. PUBLIC names what the library's headers expose to
# its users, PRIVATE what only its sources use (its users still link it, but do not see its
# headers). Which folder may include which is docs/ARCHITECTURE.md's layers block, checked by
# scripts/check-layers.py.
function(velmora_library target)
  cmake_parse_arguments(ARG "" "DIR" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    velmora_batch_sources(${target})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  else()
    # A folder whose modules are still to come: headers only.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()

# Pictures saved by tests go into the build tree (tests/Screenshots.h), never into the sources.
set(VELMORA_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
file(MAKE_DIRECTORY ${VELMORA_SCREENSHOT_DIR})

# velmora_test(<area> DIR <folder> DEPS <targets>...)
# One GoogleTest program per area (<area>_tests) from every test source in the folder, registered
# with CTest suite by suite (each suite runs in a process of its own, so no state leaks between
# suites; see cmake/SuiteTests.cmake).
# One program per area keeps the number of sanitizer-instrumented links small as the code grows;
# the common headers are precompiled once for all of them (velmora_test_entry).
function(velmora_test area)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  set(target ${area}_tests)
  velmora_test_entry()
  add_executable(${target} ${sources} $<TARGET_OBJECTS:velmora_test_entry>)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  # Batched as the libraries are: a test program's sources are a third of the code, and reading
  # the class library's headers once per batch instead of once per file halves a clean build.
  # File-local names (anonymous namespaces, statics) must therefore be distinct within an area.
  velmora_batch_sources(${target})
  velmora_test_settings(${target})
  target_precompile_headers(${target} REUSE_FROM velmora_test_entry)
  velmora_suite_tests(${target} ${area} "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1")
endfunction()

# The settings every test source is compiled with; the shared precompiled header was made with
# the same ones, which is what lets every test program use it.
function(velmora_test_settings target)
  # Position-independent, as Qt asks of the backend's tests: a precompiled header serves only
  # sources compiled alike, so every test source is compiled so.
  target_compile_options(${target} PRIVATE -fPIC)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # In an optimised build GCC 12 follows std::string's and std::vector's inlined code into the
    # tests' expected values (a string built with + from temporaries, a vector filled from an
    # initializer list) and reports copies past a zero-size object that cannot happen (GCC bugs
    # 105651 and 107138). The libraries and programs keep both warnings.
    target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-array-bounds)
  endif()
  target_compile_definitions(${target} PRIVATE VELMORA_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
                                                VELMORA_SCREENSHOT_DIR="${VELMORA_SCREENSHOT_DIR}"
                                                VELMORA_REFERENCE_DIR="${CMAKE_SOURCE_DIR}/tests/references")
endfunction()

# The entry of every test program (tests/TestMain.cpp, which stops the units the tests started,
# as the program's own entry does), compiled once, and with it the common headers precompiled
# once for all test programs: a precompiled header per program cost a clean build about as much
# as compiling a batch of tests each.
function(velmora_test_entry)
  if(TARGET velmora_test_entry)
    return()
  endif()
  add_library(velmora_test_entry OBJECT ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
  target_link_libraries(velmora_test_entry PRIVATE velmora_rtl GTest::gtest GTest::gmock)
  velmora_test_settings(velmora_test_entry)
  target_precompile_headers(velmora_test_entry PRIVATE <gtest/gtest.h> <gmock/gmock.h> <string>
                            <vector> <memory> <functional> <map>
                            "${CMAKE_SOURCE_DIR}/platform/rtl/System.h")
endfunction()

# velmora_suite_tests(<program> <area> <environment>)
# Registers the program's GoogleTest suites with CTest, one test per suite (cmake/SuiteTests.cmake
# says why), read from the program when CTest runs.
function(velmora_suite_tests target area environment)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
       "set(EXE [==[$<TARGET_FILE:${target}>]==])\nset(AREA ${area})\nset(TEST_ENV [==[${environment}]==])\n\
set(WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n\
set(COSTS [==[${CMAKE_SOURCE_DIR}/tests/TestCosts.txt]==])\ninclude([==[${VELMORA_CMAKE_DIR}/SuiteTests.cmake]==])\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# velmora_test_cost(<test>)
# Gives a test that is no suite (the end-to-end test, the runs of the benchmarks and fuzz targets)
# its seconds of tests/TestCosts.txt as its CTest COST, as cmake/SuiteTests.cmake does for the
# suites, so that CTest starts it among the first when it runs long.
function(velmora_test_cost test)
  file(STRINGS ${CMAKE_SOURCE_DIR}/tests/TestCosts.txt line REGEX "^${test} [0-9]+$")
  if(line)
    string(REGEX REPLACE ".* " "" cost "${line}")
    set_tests_properties(${test} PROPERTIES COST ${cost})
  endif()
endfunction()

# velmora_bench(<target> SOURCES <files>... DEPS <targets>...)
# Benchmarks measure optimised code only: configure them in a build of their own (see docs).
# VELMORA_BENCH_TESTS builds them in any build, the test builds' too, only to run each once as
# the test bench/<name> (a benchmark that no longer builds, or crashes, fails the tests); what
# such a run measures means nothing.
if(VELMORA_BENCH AND NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
  message(FATAL_ERROR "VELMORA_BENCH needs CMAKE_BUILD_TYPE=Release or RelWithDebInfo")
endif()
function(velmora_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  if(VELMORA_BENCH_TESTS)
    # One iteration of each benchmark (a fixed count of iterations stays as it is), over the
    # small amounts of data of a check run (bench::Amount in bench/BenchSupport.h).
    string(REGEX REPLACE "^bench_" "" name ${target})
    add_test(NAME bench/${name} COMMAND ${target} --benchmark_min_time=0)
    set_tests_properties(bench/${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMORA_BENCH_CHECK=1")
    velmora_test_cost(bench/${name})
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake)

# velmora_embed_resources(<target> <folder>)
# Embeds every file under <folder>/<kind>/ into <target> (layout and lookups:
# platform/rtl/Resources.h). The generated source is one of the target's own sources, so no
# resource can be dropped by the linker; it is regenerated when a file changes, and files added
# or removed are picked up by the next build. A missing or empty folder embeds nothing.
function(velmora_embed_resources target folder)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${folder}/*)
  list(SORT files)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${VELMORA_EMBED_TOOL} ${output} ${folder} ${files}
    DEPENDS ${VELMORA_EMBED_TOOL} ${files}
    COMMENT "Embedding the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE velmora_rtl)
endfunction()
