# Hosting side of the tests and tools: JUCE compiled once as a plug-in host
# (VST3 and LV2), plus our loader that opens a bundle the way a host does.
#
# This is a second, differently configured copy of JUCE: never link it into a
# binary that also links the plug-in's shared code (Tarnhowl2).

set(TARNHOWL_HOSTING_SOURCES
    "${CMAKE_SOURCE_DIR}/tools/render/PluginLoader.cpp"
    "${CMAKE_SOURCE_DIR}/tools/render/HostedParameters.cpp")
add_library(tarnhowl_hosting STATIC ${TARNHOWL_HOSTING_SOURCES}
    "${CMAKE_SOURCE_DIR}/tools/render/PluginLoader.h"
    "${CMAKE_SOURCE_DIR}/tools/render/HostedParameters.h")
tarnhowl_own_sources(${TARNHOWL_HOSTING_SOURCES})

target_compile_definitions(tarnhowl_hosting
    PUBLIC
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_LV2=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        $<$<CONFIG:Debug>:JUCE_LOG_ASSERTIONS=1>
        JUCE_STANDALONE_APPLICATION=1)

target_include_directories(tarnhowl_hosting PUBLIC "${CMAKE_SOURCE_DIR}/tools/render")
target_include_directories(tarnhowl_hosting SYSTEM PUBLIC "${JUCE_MODULES_DIR}")

target_link_libraries(tarnhowl_hosting
    PRIVATE
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS   # Debian's JUCE decodes images with the system libraries
    PUBLIC
        juce::juce_recommended_config_flags)

add_subdirectory("${CMAKE_SOURCE_DIR}/tools/render" "${CMAKE_BINARY_DIR}/tools/render")
