# No fused multiply-add anywhere: the circuit model and the oversampler must
# round exactly as the reference renders do, whatever -march a packager adds.
add_compile_options(-ffp-contract=off)

# Warnings for our own sources only; JUCE's headers come in as system headers,
# and the JUCE module sources that the same targets compile keep their own.
set(TARNHOWL_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align -Wunused -Wnull-dereference
    -Wdouble-promotion -Wformat=2 -Werror)

function(tarnhowl_own_sources)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${TARNHOWL_WARNING_FLAGS}")
endfunction()

# Compile definitions and include paths of a JUCE-based target, for a program
# that links that target's static library and must see the same configuration.
function(tarnhowl_use_juce_library consumer library)
    target_link_libraries(${consumer} PRIVATE ${library})
    target_compile_definitions(${consumer} PRIVATE $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
    target_include_directories(${consumer} SYSTEM PRIVATE $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
    target_compile_options(${consumer} PRIVATE $<TARGET_PROPERTY:${library},COMPILE_OPTIONS>)
endfunction()

# A test program's sources all parse the same framework and GoogleTest headers,
# which costs more than the tests themselves: parse them once per program.
# The header is compiled with the warning flags of the sources that use it
# (-Wpedantic changes what the compiler predefines).
function(tarnhowl_precompile_test_headers target)
    target_compile_options(${target} PRIVATE ${TARNHOWL_WARNING_FLAGS})
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> ${ARGN} <vector> <cmath> <memory>)
endfunction()

# The framework's own module sources (each module's juce_<name>*.cpp), for
# settings that concern the JUCE copy a target compiles rather than our code.
# Source properties apply to the targets of the directory that sets them.
function(tarnhowl_juce_module_sources result)
    set(sources)
    foreach(module IN LISTS ARGN)
        file(GLOB module_sources "${JUCE_MODULES_DIR}/${module}/${module}*.cpp")
        list(APPEND sources ${module_sources})
    endforeach()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()
