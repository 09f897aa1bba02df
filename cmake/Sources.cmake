# Each subsystem folder contributes every .cpp below it, so adding a class is
# adding its header/source pair; no list to edit.
function(orla_glob_sources out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.c")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM found "${PROJECT_SOURCE_DIR}/${ex}")
  endforeach()
  if(NOT found)
    set(found "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
