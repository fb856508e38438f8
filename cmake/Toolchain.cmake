# Compiler settings that hold for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Every library ends up inside the plug-in, which shares its process with the host and with other plug-ins.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

if(NOT CMAKE_BUILD_TYPE AND NOT VANTREL_SANITIZER)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Werror)

# Fused multiply-adds would make the sound depend on the compiler and the processor.
add_compile_options(-ffp-contract=off)

# GCC 12 reports impossible overlaps inside std::string once it is inlined (GCC bug 105329).
add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)

if(VANTREL_SANITIZER STREQUAL "address")
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(VANTREL_SANITIZER STREQUAL "thread")
    set(sanitizers -fsanitize=thread)
elseif(VANTREL_SANITIZER)
    message(FATAL_ERROR "VANTREL_SANITIZER must be address, thread or empty")
endif()
if(VANTREL_SANITIZER)
    add_compile_options(${sanitizers} -O1 -g1 -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
endif()

find_package(Threads REQUIRED)
