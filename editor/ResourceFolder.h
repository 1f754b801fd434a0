#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Where the editor's pictures are: the resource bundle's folder, found from
// the plug-in's own executable the way its format lays out its bundle.
//  - VST3 and AU (and anything else): the bundle root is three folders above
//    the executable ("Tarnhowl 2.vst3/Contents/x86_64-linux/Tarnhowl 2.so",
//    "Tarnhowl 2.component/Contents/MacOS/Tarnhowl 2").
//  - LV2: the bundle root is the executable's own folder
//    ("Tarnhowl 2.lv2/libTarnhowl 2.so").
//  - Standalone: inside a macOS app bundle
//    ("Tarnhowl 2.app/Contents/MacOS/Tarnhowl 2") that bundle is the root, as
//    for VST3; elsewhere it is installed as <prefix>/bin/"Tarnhowl 2", with
//    the resource bundle in <prefix>/share/Tarnhowl2.
// Whether the folder exists is not checked.
juce::File resourceFolderFor (juce::AudioProcessor::WrapperType format, const juce::File& executable);

// The same for the running executable (inside a plug-in, its shared library).
juce::File resourceFolderFor (juce::AudioProcessor::WrapperType format);
