// The processor's one call into the editor, defined on the editor's side so
// that the engine's sources never include the editor.

#include "Tarnhowl2Editor.h"

juce::AudioProcessorEditor* Tarnhowl2Processor::createEditor()
{
    return new Tarnhowl2Editor (*this);
}
