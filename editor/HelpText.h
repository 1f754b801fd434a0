/*
 * Holds the help panel's paragraph for each control as compile-time strings. A control's tooltip
 * uses the same constant, so editing one text changes both places. Most entries open with the
 * control's name and a dash.
 */
#pragma once

// What each control does, in the words of the help panel. The help lists
// these paragraphs; the controls show the same words as their tooltips, so
// the two never drift apart.
namespace HelpText
{
    inline constexpr const char* drive = "Drive - Sets the gain into the clipping stage. Higher = more distortion.";
    inline constexpr const char* tone = "Tone - Tilts the high-frequency response. Lower = darker, higher = brighter.";
    inline constexpr const char* level = "Level - Final output volume.";

    inline constexpr const char* diodeMode = "Diode - Picks the clipping topology: Vintage (silicon, warm), Modern "
                                             "(silicon, brighter), or Open (cleaner, more headroom).";
    inline constexpr const char* oversampling =
        "Oversample - Internal oversampling factor: 2x, 4x, or 8x. Higher reduces aliasing at the cost of CPU.";
    inline constexpr const char* bypassMode =
        "Bypass - Soft (5ms crossfade) or Hard (instant) when the footswitch is toggled.";

    // Unlike the entries around it, this text has no name prefix and says what a click does.
    inline constexpr const char* footswitch =
        "Click to engage/bypass the pedal. The LED above lights when the effect is active.";

    inline constexpr const char* presetSteps = "< / > - Step to the previous/next preset.";
    inline constexpr const char* presetName = "Preset Name - Click to open the preset browser.";
    inline constexpr const char* save =
        "Save - Save the current settings. From a factory preset, prompts for a new name.";
    inline constexpr const char* deletePreset =
        "Delete - Delete the current user preset. Factory presets cannot be deleted.";

    // This entry names no single control. It points to the gear button's size choices.
    inline constexpr const char* windowSize =
        "Use the gear button to switch between Small / Medium / Large window sizes.";
}
