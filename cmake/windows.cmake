# The Windows programs, the Wine tests and the fixture debuggees.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(STATIC_LINK -static -static-libgcc -static-libstdc++)

add_library(sextant_win32 STATIC ${WIN32_SOURCES})
target_link_libraries(sextant_win32 PUBLIC sextant_core psapi comctl32 comdlg32 shell32 gdi32 user32 kernel32)
target_compile_options(sextant_win32 PRIVATE ${WARNINGS})
target_compile_definitions(sextant_win32 PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

file(GLOB RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/resources/*.rc)
add_executable(sextant WIN32 src/app/sextant_main.cpp ${RESOURCE_FILES})
target_link_libraries(sextant PRIVATE sextant_top sextant_win32)
target_link_options(sextant PRIVATE ${STATIC_LINK})
target_compile_options(sextant PRIVATE ${WARNINGS})

file(GLOB SYMBOLS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/symbols_*.cpp)
add_executable(sextant-symbols ${SYMBOLS_SOURCES})
target_link_libraries(sextant-symbols PRIVATE sextant_top sextant_win32)
target_link_options(sextant-symbols PRIVATE ${STATIC_LINK})
target_compile_options(sextant-symbols PRIVATE ${WARNINGS})

# The help: HTML pages, one per menu, generated from docs/help.txt into sextant_help beside
# sextant.exe.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(HELP_DIR ${CMAKE_BINARY_DIR}/bin/sextant_help)
add_custom_command(OUTPUT ${HELP_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${HELP_DIR}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make-help ${CMAKE_SOURCE_DIR}/docs/help.txt ${HELP_DIR}
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/help.txt ${CMAKE_SOURCE_DIR}/tools/make-help)
add_custom_target(sextant-help ALL DEPENDS ${HELP_DIR}/index.html)

# objdump.exe, built by tools/setup outside the source tree, sits next to sextant.exe.
set(SEXTANT_OBJDUMP /var/cache/sextant/objdump.exe CACHE FILEPATH "Windows objdump.exe")
if(EXISTS ${SEXTANT_OBJDUMP})
    configure_file(${SEXTANT_OBJDUMP} ${CMAKE_BINARY_DIR}/bin/objdump.exe COPYONLY)
endif()

add_subdirectory(tests/fixtures)

file(GLOB WIN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/*.cpp)
add_executable(sextant-wintests ${WIN_TEST_SOURCES} ${RESOURCE_FILES})
target_link_libraries(sextant-wintests PRIVATE sextant_top sextant_win32 gtest gmock)
target_link_options(sextant-wintests PRIVATE ${STATIC_LINK})
target_include_directories(sextant-wintests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(sextant-wintests PRIVATE ${WARNINGS})
# The fixtures' debug records name their source folders; the tests compare with them.
target_compile_definitions(sextant-wintests PRIVATE SEXTANT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(sextant-wintests fixtures sextant sextant-symbols)
# Each test runs in the Wine slot that ctest hands it when tools/run-wine-tests gives it a pool
# of them (a prefix, a server and a display of its own), else in the current Wine prefix.
set_target_properties(sextant-wintests PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/wine-slot)
# A Wine program whose server dies ends with exit code 0: a test passes only when it says so.
# A test takes a few seconds even on a loaded machine: one that hangs costs the timeout once.
gtest_discover_tests(sextant-wintests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES TIMEOUT 60 RESOURCE_GROUPS wine:1 PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\.")

file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*_win32.cpp)
if(BENCH_SOURCES)
    add_executable(sextant-bench ${BENCH_SOURCES})
    target_link_libraries(sextant-bench PRIVATE sextant_top sextant_win32)
    target_link_options(sextant-bench PRIVATE ${STATIC_LINK})
    target_include_directories(sextant-bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_options(sextant-bench PRIVATE ${WARNINGS})
    add_dependencies(sextant-bench fixtures sextant-symbols)
endif()

# The driver of the README's screenshot (tools/make-screenshot).
add_executable(sextant-shot ${CMAKE_SOURCE_DIR}/tools/shot/shot_driver.c)
target_compile_options(sextant-shot PRIVATE -O1 -Wall -Wextra)
target_link_options(sextant-shot PRIVATE -static)
