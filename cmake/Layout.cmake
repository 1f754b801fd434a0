# The editor's geometry lives in resources/layout.toml, which the art
# generator and the end-to-end test read too. resources/layout.py turns it
# into the header editor/EditorLayoutValues.h in the build tree, written again
# whenever the file changes.

find_package(Python3 3.11 REQUIRED COMPONENTS Interpreter)

set(TARNHOWL_LAYOUT_FILE "${CMAKE_SOURCE_DIR}/resources/layout.toml")
set(TARNHOWL_LAYOUT_READER "${CMAKE_SOURCE_DIR}/resources/layout.py")
set(TARNHOWL_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
set(TARNHOWL_LAYOUT_HEADER "${TARNHOWL_GENERATED_DIR}/editor/EditorLayoutValues.h")

add_custom_command(OUTPUT "${TARNHOWL_LAYOUT_HEADER}"
    COMMAND "${Python3_EXECUTABLE}" "${TARNHOWL_LAYOUT_READER}" header "${TARNHOWL_LAYOUT_HEADER}"
    DEPENDS "${TARNHOWL_LAYOUT_FILE}" "${TARNHOWL_LAYOUT_READER}"
    COMMENT "Writing the editor's layout numbers from resources/layout.toml"
    VERBATIM)
add_custom_target(Tarnhowl2_Layout DEPENDS "${TARNHOWL_LAYOUT_HEADER}")

# Everything that compiles the editor's headers (the plug-in's shared code
# and the programs that link it) finds the header there.
function(tarnhowl_use_layout_header target)
    add_dependencies(${target} Tarnhowl2_Layout)
    target_include_directories(${target} PUBLIC "${TARNHOWL_GENERATED_DIR}")
endfunction()
