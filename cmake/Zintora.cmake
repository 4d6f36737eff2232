# Shared build helpers: warnings and the per-folder library rule.

set(ZINTORA_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # RapidJSON 1.1's member iterators compare only one way round, which C++20 rules call ambiguous.
  list(APPEND ZINTORA_WARNINGS -Wno-ambiguous-reversed-operator)
endif()
if(ZINTORA_WERROR)
  list(APPEND ZINTORA_WARNINGS -Werror)
endif()

# zintora_library(NAME DIR [DEPS...]): a static library of DIR/*.cpp (not recursive),
# public include root = the source root, so includes read "engine/Node.h".
function(zintora_library name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${ZINTORA_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# zintora_test(NAME LABEL DIR LIBS...): one GoogleTest binary of DIR/*.cpp, registered with CTest.
function(zintora_test name label dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${ZINTORA_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ZINTORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZINTORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
