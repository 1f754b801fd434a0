#include "EditorWindow.h"

#include "MessagePump.h"
#include "editor/controls/SpriteSheetLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>

// After JUCE's headers: Xlib's macros clash with JUCE's names.
#include <X11/Xlib.h>

namespace bench
{
    namespace
    {
        // How long a window may take to appear before the run counts as
        // failed (a display that never paints).
        constexpr auto kPaintTimeout = std::chrono::seconds (20);

        // The top-level window around the editor. Its children are painted
        // before paintOverChildren, so the first call marks the moment the
        // whole window was first drawn.
        class PaintWatchingWindow final : public juce::Component
        {
        public:
            explicit PaintWatchingWindow (juce::Component& editor)
            {
                setOpaque (true);
                addAndMakeVisible (editor);
                setSize (editor.getWidth(), editor.getHeight());
            }

            void paintOverChildren (juce::Graphics&) override
            {
                if (! firstPainted)
                    firstPainted = Clock::now();
            }

            std::optional<Clock::time_point> firstPainted;
        };

        int ignoreXErrors (Display*, XErrorEvent*)
        {
            return 0;
        }
    }

    bool haveDisplay()
    {
        const char* display = std::getenv ("DISPLAY");
        return display != nullptr && *display != '\0';
    }

    void tolerateXErrors()
    {
        XSetErrorHandler (ignoreXErrors);
    }

    std::optional<WindowOpening> openEditorWindow (Tarnhowl2Processor& processor)
    {
        if (! haveDisplay())
            return std::nullopt;

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        WindowOpening opening;
        opening.editorCreated = Clock::now();
        opening.decodingThreads = SpriteSheetLoader::defaultThreadCount();

        std::optional<Clock::time_point> painted;
        {
            PaintWatchingWindow window (*editor);
            window.setTopLeftPosition (40, 40);
            window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
            window.setVisible (true);

            const auto giveUp = Clock::now() + kPaintTimeout;

            // Each call sleeps until a message or window event comes and
            // delivers it; the framework's timers keep them coming.
            while (! window.firstPainted && Clock::now() < giveUp)
                juce::dispatchNextMessageOnSystemQueue (false);

            painted = window.firstPainted;
            window.removeChildComponent (editor.get());
            window.removeFromDesktop();
        }

        processor.editorBeingDeleted (editor.get());
        editor.reset();
        tarnhowl::pumpMessages (10);

        if (! painted)
            return std::nullopt;

        opening.firstPainted = *painted;
        return opening;
    }
}
