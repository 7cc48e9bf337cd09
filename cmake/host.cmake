# The native build of the portable core: unit tests under AddressSanitizer and UBSan.
option(SEXTANT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
option(SEXTANT_FUZZ "Build the libFuzzer targets only (clang)" OFF)
if(SEXTANT_FUZZ)
    include(cmake/fuzz.cmake)
    return()
endif()
# A build of its own under ThreadSanitizer (which cannot share a build with AddressSanitizer):
# cmake -S . -B build/tsan -DSEXTANT_TSAN=ON, then its host tests (the two-thread ones are
# EngineLockTest.*) report every access to the shared tables that the engine's lock does not order.
option(SEXTANT_TSAN "Build the host tests under ThreadSanitizer instead of the default sanitizers" OFF)
if(SEXTANT_TSAN)
    set(SANITIZERS -fsanitize=thread -fno-omit-frame-pointer)
    target_compile_options(sextant_core PUBLIC ${SANITIZERS})
    target_link_options(sextant_core PUBLIC ${SANITIZERS})
elseif(SEXTANT_SANITIZE)
    set(SANITIZERS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_compile_options(sextant_core PUBLIC ${SANITIZERS})
    target_link_options(sextant_core PUBLIC ${SANITIZERS})
endif()

# Fixture images built by the Windows build, read by the host tests as laid-out PE files.
set(SEXTANT_FIXTURE_DIR ${CMAKE_SOURCE_DIR}/build/win/bin CACHE PATH "Folder of the built fixture images")

file(GLOB HOST_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/*.cpp)
add_executable(sextant-hosttests ${HOST_TEST_SOURCES})
target_link_libraries(sextant-hosttests PRIVATE sextant_top sextant_core gtest_main gmock)
target_include_directories(sextant-hosttests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(sextant-hosttests PRIVATE ${WARNINGS})
target_compile_definitions(sextant-hosttests PRIVATE SEXTANT_FIXTURE_DIR="${SEXTANT_FIXTURE_DIR}"
    SEXTANT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(sextant-hosttests DISCOVERY_TIMEOUT 60)

file(GLOB HOST_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*_host.cpp)
if(HOST_BENCH_SOURCES)
    add_executable(sextant-hostbench ${HOST_BENCH_SOURCES})
    target_link_libraries(sextant-hostbench PRIVATE sextant_top sextant_core)
    target_include_directories(sextant-hostbench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()
