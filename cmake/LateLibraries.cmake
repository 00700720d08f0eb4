# Libraries that the program opens itself at their first use (platform/LateLibrary.h) instead of
# linking: their headers are compiled against, and the name the system's loader knows each by, its
# SONAME, is read from the library that pkg-config names. The package's dependencies name them
# (Package.cmake), since dpkg-shlibdeps sees only what is linked.
function(skaz_late_library target prefix module)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(${prefix} REQUIRED ${module})
  list(GET ${prefix}_LINK_LIBRARIES 0 library)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE dump
                  COMMAND_ERROR_IS_FATAL ANY)
  if(NOT dump MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "${library} names no SONAME")
  endif()
  get_filename_component(folder ${library} DIRECTORY)
  set_property(GLOBAL APPEND PROPERTY SKAZ_LATE_LIBRARIES ${folder}/${CMAKE_MATCH_1})
  target_include_directories(${target} SYSTEM PRIVATE ${${prefix}_INCLUDE_DIRS})
  target_compile_definitions(${target} PRIVATE SKAZ_${prefix}_LIBRARY="${CMAKE_MATCH_1}")
endfunction()
