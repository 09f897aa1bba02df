# Compiler settings shared by every target of the project.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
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
# GCC 12 reports -Wrestrict and -Wstringop-overflow inside libstdc++'s own
# string and vector code at -O2/-O3 where no overlap or overflow can happen
# (GCC bugs 105329 and 105651); they would drown real findings in optimised builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(orla_options INTERFACE
    $<$<CONFIG:Release,RelWithDebInfo>:-Wno-restrict -Wno-stringop-overflow>)
endif()
if(ORLA_WERROR)
  target_compile_options(orla_options INTERFACE -Werror)
endif()

if(ORLA_SANITIZE AND ORLA_TSAN)
  message(FATAL_ERROR "ORLA_SANITIZE and ORLA_TSAN cannot be combined")
endif()
if(ORLA_SANITIZE)
  target_compile_options(orla_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1)
  target_link_options(orla_options INTERFACE -fsanitize=address,undefined)
endif()
if(ORLA_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz programs add the driver.
  target_compile_options(orla_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(ORLA_TSAN)
  target_compile_options(orla_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(orla_options INTERFACE -fsanitize=thread)
endif()

# Shared libraries export only what their export macro marks.
function(orla_hidden target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()
