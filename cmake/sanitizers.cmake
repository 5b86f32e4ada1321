# TVX_SANITIZE=address builds everything with ASan+UBSan, TVX_SANITIZE=thread with TSan.
if(TVX_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TVX_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(TVX_SANITIZE)
  message(FATAL_ERROR "TVX_SANITIZE must be '', 'address' or 'thread'")
endif()

# tvx_test(name sources... LIBS libs... [LABELS labels...] [LOCK resource]) adds a GoogleTest
# executable registered with CTest; tests with the same LOCK never run at the same time.
function(tvx_test name)
  cmake_parse_arguments(T "" "LOCK" "LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  tvx_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TVX_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  # Labels and the lock are set on the discovered tests afterwards: a list (several labels)
  # does not survive gtest_discover_tests' PROPERTIES, and splits into stray properties.
  set(properties "LABELS \"${T_LABELS}\"")
  if(T_LOCK)
    string(APPEND properties " RESOURCE_LOCK ${T_LOCK}")
  endif()
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  file(WRITE "${script}" "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ${properties})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
