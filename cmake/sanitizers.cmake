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

# tvx_test(name sources... LIBS libs... [LOCK resource]) adds a GoogleTest executable
# registered with CTest; tests with the same LOCK never run at the same time.
function(tvx_test name)
  cmake_parse_arguments(T "" "LOCK" "LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  tvx_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(lock)
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "TVX_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${lock})
endfunction()
