# tvx_program(name [FOLDERS folder...] [LABEL label]) declares one program of the suite from
# the current folder, the same way for every program:
#   - every .cpp in FOLDERS (default: the folder itself) but main.cpp forms <name>_core, which
#     holds the program's parts and resources and which its tests and the benchmarks link;
#   - main.cpp with <name>_core makes the program <name>;
#   - tests/*.cpp are its unit tests (on the virtual desktop, with the kit's floating table);
#   - tests/x11/*.cpp are its tests on the X display, one at a time, which learn the program's
#     path as TVX_PROGRAM_BINARY.
function(tvx_program name)
  cmake_parse_arguments(P "" "LABEL" "FOLDERS" ${ARGN})
  if(NOT P_FOLDERS)
    set(P_FOLDERS .)
  endif()
  if(NOT P_LABEL)
    get_filename_component(P_LABEL ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  endif()
  set(globs)
  foreach(folder ${P_FOLDERS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB core_sources CONFIGURE_DEPENDS ${globs})
  list(REMOVE_ITEM core_sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/./main.cpp)
  add_library(${name}_core STATIC ${core_sources})
  tvx_warnings(${name}_core)
  target_link_libraries(${name}_core PUBLIC tvx_kit tavix tvxplatform)

  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  tvx_warnings(${name})
  target_link_libraries(${name} PRIVATE ${name}_core)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  if(NOT TVX_BUILD_TESTS)
    return()
  endif()
  file(GLOB unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(unit_tests)
    tvx_test(${name}_tests ${unit_tests} LIBS ${name}_core tvx_kit_testing tvx_testing LABELS ${P_LABEL})
  endif()
  file(GLOB x11_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/x11/*.cpp)
  if(x11_tests)
    tvx_test(${name}_x11_tests ${x11_tests} LIBS tvx_kit_x11_testing LABELS ${P_LABEL} x11 LOCK x11_display)
    target_compile_definitions(${name}_x11_tests PRIVATE TVX_PROGRAM_BINARY="$<TARGET_FILE:${name}>")
    add_dependencies(${name}_x11_tests ${name})
  endif()
endfunction()
