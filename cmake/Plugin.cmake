# The plug-in: one static shared-code library (target Tarnhowl2) that the
# format wrappers, the tests and the benchmarks all link.

set(TARNHOWL_LV2_URI "https://kelvara.audio/plugins/tarnhowl2")

juce_add_plugin(Tarnhowl2
    PRODUCT_NAME "Tarnhowl 2"
    COMPANY_NAME "Kelvara"
    COMPANY_WEBSITE "https://kelvara.audio"
    COMPANY_EMAIL "support@kelvara.audio"
    BUNDLE_ID "audio.kelvara.tarnhowl2"
    PLUGIN_MANUFACTURER_CODE Klvr
    PLUGIN_CODE Thw2
    FORMATS AU VST3 LV2 Standalone
    LV2URI "${TARNHOWL_LV2_URI}"
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    COPY_PLUGIN_AFTER_BUILD FALSE
    VST3_CATEGORIES Fx Distortion
    AU_MAIN_TYPE kAudioUnitType_Effect)

file(GLOB_RECURSE TARNHOWL_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/engine/*.cpp" "${CMAKE_SOURCE_DIR}/engine/*.h"
    "${CMAKE_SOURCE_DIR}/editor/*.cpp" "${CMAKE_SOURCE_DIR}/editor/*.h")
target_sources(Tarnhowl2 PRIVATE ${TARNHOWL_SOURCES})
tarnhowl_own_sources(${TARNHOWL_SOURCES})
target_include_directories(Tarnhowl2 PUBLIC "${CMAKE_SOURCE_DIR}")
tarnhowl_use_layout_header(Tarnhowl2)

target_compile_definitions(Tarnhowl2
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JucePlugin_LV2URI="${TARNHOWL_LV2_URI}"
        # Debug builds log JUCE's assertions, so that the tests can fail on them.
        $<$<CONFIG:Debug>:JUCE_LOG_ASSERTIONS=1>)

# JUCE's headers are system headers for us, so our code builds with -Werror.
target_include_directories(Tarnhowl2 SYSTEM PUBLIC "${JUCE_MODULES_DIR}")

target_link_libraries(Tarnhowl2
    PRIVATE
        juce::juce_audio_utils
        juce::juce_dsp
    PUBLIC
        juce::juce_recommended_config_flags)

# Every built plug-in carries the editor's pictures (cmake/Pictures.cmake).
# The destinations name a bundle or a folder, never $<TARGET_FILE:...> of the
# target: in the target's own copy rule that would make it depend on itself.
include(Pictures)
get_target_property(TARNHOWL_VST3_ARTEFACT Tarnhowl2_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
get_target_property(TARNHOWL_LV2_ARTEFACT Tarnhowl2_LV2 JUCE_PLUGIN_ARTEFACT_FILE)
tarnhowl_copy_pictures(Tarnhowl2_VST3 "${TARNHOWL_VST3_ARTEFACT}/Contents/Resources/${TARNHOWL_RESOURCE_BUNDLE}")
tarnhowl_copy_pictures(Tarnhowl2_LV2 "${TARNHOWL_LV2_ARTEFACT}/Contents/Resources/${TARNHOWL_RESOURCE_BUNDLE}")

# The Audio Unit exists only where the framework builds it (macOS).
if(TARGET Tarnhowl2_AU)
    get_target_property(TARNHOWL_AU_ARTEFACT Tarnhowl2_AU JUCE_PLUGIN_ARTEFACT_FILE)
    tarnhowl_copy_pictures(Tarnhowl2_AU "${TARNHOWL_AU_ARTEFACT}/Contents/Resources/${TARNHOWL_RESOURCE_BUNDLE}")
endif()

# On macOS the Standalone is an app bundle and carries the pictures like a
# plug-in; elsewhere it is a program with a share folder beside its own.
if(APPLE)
    get_target_property(TARNHOWL_STANDALONE_ARTEFACT Tarnhowl2_Standalone JUCE_PLUGIN_ARTEFACT_FILE)
    tarnhowl_copy_pictures(Tarnhowl2_Standalone
                           "${TARNHOWL_STANDALONE_ARTEFACT}/Contents/Resources/${TARNHOWL_RESOURCE_BUNDLE}")
else()
    get_target_property(TARNHOWL_STANDALONE_FOLDER Tarnhowl2_Standalone RUNTIME_OUTPUT_DIRECTORY)
    tarnhowl_copy_pictures(Tarnhowl2_Standalone
                           "${TARNHOWL_STANDALONE_FOLDER}/../share/Tarnhowl2/${TARNHOWL_RESOURCE_BUNDLE}")
endif()
