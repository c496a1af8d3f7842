# Small helpers shared by the folders' CMakeLists.

# game_sources(<var> <dir>...): every .cpp below the given folders, picked up when files are added.
function(game_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# game_test(<name> LIBS <libs...> [WHOLE_SHARDS <n>]): one GoogleTest executable from every
# *_test.cpp below the current folder, registered with CTest; tests run with SDL's dummy drivers
# (tests/support/test_environment.cpp). GoogleTest and the standard headers most test files
# include are precompiled once for all programs (test_headers, tests/CMakeLists.txt).
# WHOLE_SHARDS n, for a program whose tests take long: ctest starts its tests first, and in a
# sanitized build (GAME_SANITIZE) scripts/run-whole runs it as n shards side by side (the number
# in <name>.whole-shards beside it) besides its whole runs, which it makes in a build given
# beside this one without shards when there is one (scripts/test's Release build of the tests).
function(game_test name)
  cmake_parse_arguments(GT "" "WHOLE_SHARDS" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} $<TARGET_OBJECTS:test_headers>)
  target_link_libraries(${name} PRIVATE ${GT_LIBS} test_support GTest::gtest GTest::gtest_main)
  target_precompile_headers(${name} REUSE_FROM test_headers)
  game_test_programs(${name})
  set(shards ${CMAKE_CURRENT_BINARY_DIR}/${name}.whole-shards)
  if(GT_WHOLE_SHARDS AND GAME_SANITIZE)
    file(WRITE ${shards} "${GT_WHOLE_SHARDS}\n")
  else()
    file(REMOVE ${shards})
  endif()
  if(GT_WHOLE_SHARDS)
    # Long tests: ctest starts them before the others, so that none is left running alone at the end.
    set(cost PROPERTIES COST 10)
  else()
    set(cost)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60 ${cost})
endfunction()

# game_test_programs(<target>): the programs a test runs (the game, the sample-data builder) are
# built before the target links. Ninja orders them before the link alone, so that the target's
# files compile while the game is still being built; other generators order the whole target.
function(game_test_programs target)
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set_property(TARGET ${target} APPEND PROPERTY
      LINK_DEPENDS $<TARGET_FILE:game> $<TARGET_FILE:make-sample-data>)
  else()
    add_dependencies(${target} game make-sample-data)
  endif()
endfunction()

# game_fuzzer(<name> SOURCES <srcs...> LIBS <libs...>)
function(game_fuzzer name)
  cmake_parse_arguments(GF "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${GF_SOURCES})
  target_link_libraries(${name} PRIVATE ${GF_LIBS})
  target_link_options(${name} PRIVATE ${GAME_FUZZ_TARGET_LINK_OPTIONS})
endfunction()

# game_library(<name> STATIC|SHARED [LINKS <libs...>] [EXCLUDE <files...>]): a library of every
# source below the current folder, linking the libraries of the layer below.
function(game_library name kind)
  cmake_parse_arguments(GL "" "" "LINKS;EXCLUDE" ${ARGN})
  game_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(x IN LISTS GL_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  add_library(${name} ${kind} ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(GL_LINKS)
    target_link_libraries(${name} PUBLIC ${GL_LINKS})
  endif()
  if(kind STREQUAL "SHARED")
    # Only what a library marks for export is visible to its callers; its <name>.map names them,
    # so that nothing else (the template code of the standard library included) is exported.
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    set(map ${CMAKE_CURRENT_SOURCE_DIR}/${name}.map)
    if(EXISTS ${map})
      target_link_options(${name} PRIVATE -Wl,--version-script=${map})
      set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
    endif()
  endif()
endfunction()
