# Compiler settings shared by every target of the project.

option(ORLA_PCH "Precompile the standard and GoogleTest headers (tests and cores)" ON)
option(ORLA_UNITY_TESTS "Compile each test program's sources in a few unity batches" ON)
option(ORLA_UNITY_LIBS "Compile the libraries in unity batches (the test builds; the release build compiles each source alone)" OFF)

# The compiler cache is used when installed; its cache stays where ccache keeps
# it (outside the tree), so a fresh clone on the same machine finds it.
# CCACHE_DISABLE=1 turns it off. Precompiled headers are cached only with the
# sloppiness below (ccache's own rule), added to whatever the user configured.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(orla_launcher ${CCACHE_PROGRAM})
  if(ORLA_PCH)
    execute_process(COMMAND ${CCACHE_PROGRAM} --get-config sloppiness
                    OUTPUT_VARIABLE orla_sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET RESULT_VARIABLE orla_ccache_rc)
    if(NOT orla_ccache_rc EQUAL 0)
      set(orla_sloppiness "")
    endif()
    string(REPLACE " " "" orla_sloppiness "${orla_sloppiness}")
    string(REPLACE "," ";" orla_sloppiness "${orla_sloppiness}")
    list(APPEND orla_sloppiness pch_defines time_macros)
    list(REMOVE_DUPLICATES orla_sloppiness)
    list(REMOVE_ITEM orla_sloppiness "")
    list(JOIN orla_sloppiness "," orla_sloppiness)
    set(orla_launcher env CCACHE_SLOPPINESS=${orla_sloppiness} ${CCACHE_PROGRAM})
  endif()
  set(CMAKE_C_COMPILER_LAUNCHER ${orla_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${orla_launcher})
endif()

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(EXPAT REQUIRED)
find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SDL2 CONFIG QUIET)

add_library(orla_options INTERFACE)
target_compile_options(orla_options INTERFACE -Wall -Wextra)
# GCC 12 reports -Wrestrict, -Wstringop-overflow and -Warray-bounds inside
# libstdc++'s own string and vector code at -O2/-O3 where no overlap or
# overflow can happen (GCC bugs 105329, 105651 and their relatives); they drown
# real findings in optimised builds (the sanitizer builds check those paths).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(orla_options INTERFACE
    $<$<CONFIG:Release,RelWithDebInfo>:-Wno-restrict -Wno-stringop-overflow -Wno-array-bounds>)
endif()
if(ORLA_WERROR)
  target_compile_options(orla_options INTERFACE -Werror)
endif()

if(ORLA_SANITIZE AND ORLA_TSAN)
  message(FATAL_ERROR "ORLA_SANITIZE and ORLA_TSAN cannot be combined")
endif()
if(ORLA_SANITIZE)
  # -O0 for everything, the product code too: two thirds of a library batch
  # at -Og was optimisation and code generation, and -O0 compiles it in less
  # than half the time. The instrumentation is the same, and clang's warnings
  # do not depend on the optimiser (GCC's flow warnings are checked by the
  # release build).
  target_compile_options(orla_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O0)
  target_link_options(orla_options INTERFACE -fsanitize=address,undefined)
endif()
# The sanitizer builds keep line tables only: reports still name file, line and
# inlined frames, at a third less compile time than full debug information.
option(ORLA_FULL_DEBUG_INFO "Full debug information (-g) in the sanitizer builds" OFF)
if((ORLA_SANITIZE OR ORLA_TSAN) AND NOT ORLA_FULL_DEBUG_INFO)
  target_compile_options(orla_options INTERFACE -g1)
endif()
# The test builds link with LLVM's lld when it is there: the sanitizer-built
# programs link in about half the time of the default linker. The release
# build keeps the default linker.
if(ORLA_SANITIZE OR ORLA_TSAN)
  find_program(ORLA_LLD ld.lld)
  if(ORLA_LLD)
    target_link_options(orla_options INTERFACE -fuse-ld=lld)
  endif()
endif()
if(ORLA_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz programs add the driver.
  target_compile_options(orla_options INTERFACE -fsanitize=fuzzer-no-link)
  if(NOT ORLA_SANITIZE)
    # Without a sanitizer runtime the other programs of the build (the
    # simulator, the tools) need the coverage hooks' own runtime.
    target_link_options(orla_options INTERFACE -fsanitize=fuzzer-no-link)
  endif()
endif()
if(ORLA_TSAN)
  target_compile_options(orla_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(orla_options INTERFACE -fsanitize=thread)
endif()

# Relative relocations packed as DT_RELR (GNU ld 2.38+, glibc 2.36+): the
# loader walks a bitmap instead of ~23,000 full entries at every start. Only
# where the linker takes it; sanitizer and fuzz builds keep their lld as is.
if(NOT (ORLA_SANITIZE OR ORLA_TSAN OR ORLA_FUZZ))
  include(CheckLinkerFlag)
  check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" ORLA_HAVE_PACK_RELATIVE_RELOCS)
  if(ORLA_HAVE_PACK_RELATIVE_RELOCS)
    target_link_options(orla_options INTERFACE LINKER:-z,pack-relative-relocs)
  endif()
endif()

# Shared libraries export only what their export macro marks.
function(orla_hidden target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "SHARED_LIBRARY")
    # A library's calls to its own exported functions and its vtables'
    # entries bind inside it at link time: the loader then looks up only
    # what comes from elsewhere (a start resolved thousands of these), and
    # those calls skip the PLT. Nothing outside overrides such a function.
    target_link_options(${target} PRIVATE LINKER:-Bsymbolic-functions)
  endif()
endfunction()

# Test programs: the shared precompiled GoogleTest header and unity batches.
# A unity batch is one translation unit, so GCC's -Wsubobject-linkage (meant
# for headers) would fire on every fixture kept in an anonymous namespace.
# 16 a batch, as the libraries: a batch's cost is mostly the fixtures'
# headers, parsed once a batch. Batches change the order the cases of a
# program run in, so a case that leaves state behind shows here first.
set(ORLA_UNITY_BATCH 16 CACHE STRING "Test sources per unity batch")
function(orla_test_build_speed target)
  if(ORLA_PCH)
    target_precompile_headers(${target} REUSE_FROM orla_test_pch)
  endif()
  if(ORLA_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${ORLA_UNITY_BATCH})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# Libraries in the test builds: unity batches of 16 sources in the order the
# folder gives them. A batch is one translation unit, so the helpers and
# constants a source keeps in its anonymous namespace must have names of their
# own within its library (the compiler says which when two meet). A source that
# cannot share a unit (say, it includes a kernel header that redefines a libc
# type) is kept out with SKIP_UNITY_BUILD_INCLUSION. The release build compiles
# each source alone, so a source missing an include it needs shows there.
# 16 rather than 8: two thirds of a library batch was -Og optimisation, much of
# it the same header inlines again in every batch; half as many batches cut
# qelm_core's compile by about a third.
set(ORLA_UNITY_LIB_BATCH 16 CACHE STRING "Library sources per unity batch")
function(orla_library_build_speed target)
  if(ORLA_UNITY_LIBS)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${ORLA_UNITY_LIB_BATCH})
  endif()
endfunction()
