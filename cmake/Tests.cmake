find_package(GTest REQUIRED)
include(GoogleTest)

# Everything that the ThreadSanitizer build compiles.
add_custom_target(threaded_tests)
# And for each label, all_LABEL_tests: the programs of its tests.

# vantrel_add_test(<target> LABEL <label> [THREADED] [INSTALLED] SOURCES ... LIBRARIES ...)
#
# A GoogleTest program. Each case runs as a process of its own, in a private home folder and without a display.
# THREADED programs also run under ThreadSanitizer. INSTALLED ones run after the plug-in has been installed into a
# prefix in the build folder, and get the development host and "plugin/InstalledPlugIn.h" to load it from there.
function(vantrel_add_test target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "THREADED;INSTALLED" "LABEL" "SOURCES;LIBRARIES")

    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE test_main ${arg_LIBRARIES})
    if(arg_INSTALLED)
        target_link_libraries(${target} PRIVATE installed_plugin)
        set(fixtures FIXTURES_REQUIRED installed_plugin)
    endif()
    if(NOT TARGET all_${arg_LABEL}_tests)
        add_custom_target(all_${arg_LABEL}_tests)
    endif()
    add_dependencies(all_${arg_LABEL}_tests ${target})
    if(arg_THREADED)
        add_dependencies(threaded_tests ${target})
    elseif(VANTREL_SANITIZER STREQUAL "thread")
        return()
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES LABELS ${arg_LABEL} TIMEOUT 300 ${fixtures})
endfunction()

# vantrel_add_fuzzer(<target> LABEL <label> SEEDS <folder> RUNS <count> SOURCES ... LIBRARIES ...)
#
# A libFuzzer program in the AddressSanitizer build, with a short and repeatable run as its test.
function(vantrel_add_fuzzer target)
    if(NOT VANTREL_SANITIZER STREQUAL "address")
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL;SEEDS;RUNS" "SOURCES;LIBRARIES")

    add_executable(${target} ${arg_SOURCES})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})

    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${target}_corpus)
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME ${target} COMMAND ${target} -seed=1 -runs=${arg_RUNS} ${corpus} ${arg_SEEDS})
    set_tests_properties(${target} PROPERTIES LABELS ${arg_LABEL} TIMEOUT 300)
endfunction()
