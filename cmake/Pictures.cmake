# The editor's pictures (resources/pictures) go into a resource bundle that
# the editor finds from its own executable (editor/ResourceFolder.cpp):
#   VST3, AU    <bundle>/Contents/Resources/Tarnhowl2Resources.bundle/Contents/Resources
#   LV2         the same path inside the .lv2 bundle
#   Standalone  on macOS the same path inside the .app bundle; elsewhere
#               <folder of the executable>/../share/Tarnhowl2/Tarnhowl2Resources.bundle/Contents/Resources

set(TARNHOWL_PICTURES_DIR "${CMAKE_SOURCE_DIR}/resources/pictures")
set(TARNHOWL_RESOURCE_BUNDLE "Tarnhowl2Resources.bundle/Contents/Resources")
file(GLOB_RECURSE TARNHOWL_PICTURE_FILES CONFIGURE_DEPENDS "${TARNHOWL_PICTURES_DIR}/*")

# Copies the pictures into `destination` (which may hold generator
# expressions) whenever `target` is linked and whenever a picture changes, so
# that the folder always holds exactly the current pictures.
function(tarnhowl_copy_pictures target destination)
    set(copy_commands
        COMMAND "${CMAKE_COMMAND}" -E rm -rf "${destination}"
        COMMAND "${CMAKE_COMMAND}" -E copy_directory "${TARNHOWL_PICTURES_DIR}" "${destination}")

    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.pictures.stamp")
    add_custom_command(OUTPUT "${stamp}"
        ${copy_commands}
        COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
        DEPENDS ${TARNHOWL_PICTURE_FILES}
        COMMENT "Copying the pictures for ${target}"
        VERBATIM)
    add_custom_target(${target}_Pictures DEPENDS "${stamp}")
    add_dependencies(${target} ${target}_Pictures)

    add_custom_command(TARGET ${target} POST_BUILD ${copy_commands} VERBATIM)
endfunction()

# Puts a program of ours (a test or a tool that opens the editor) in a folder
# laid out like a VST3 bundle, <name>.bundle/Contents/x86_64-linux/, with the
# pictures in the bundle's resource folder: the editor then finds them by the
# plug-in's own rule. Outside such a folder it finds none.
function(tarnhowl_place_in_picture_bundle target name)
    set(bundle "${CMAKE_CURRENT_BINARY_DIR}/${name}.bundle")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${bundle}/Contents/x86_64-linux")
    tarnhowl_copy_pictures(${target} "${bundle}/Contents/Resources/${TARNHOWL_RESOURCE_BUNDLE}")
endfunction()
