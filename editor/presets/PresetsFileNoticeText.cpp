/*
 * Builds the notice dialog's title and message. A failed write gets one fixed form. An unreadable
 * file gets its path and the system's reason, if any, then one sentence about where its bytes are
 * kept.
 */
#include "PresetsFileNoticeText.h"

namespace
{
    // The system's reason, in parentheses after what failed; nothing when
    // there is none.
    juce::String because (const juce::String& reason)
    {
        return reason.isEmpty() ? juce::String() : " (" + reason + ")";
    }
}

PresetsFileNoticeText PresetsFileNoticeText::of (const PresetsFileNotice& notice)
{
    const auto path = notice.file.getFullPathName();

    if (notice.kind == PresetsFileNotice::Kind::writeFailed)
        return { "Presets Not Saved", "The presets file " + path + " could not be written" + because (notice.reason)
                                          + ". The change stays in the list; the next save or delete tries again." };

    auto message =
        "The user presets in " + path + " could not be read" + because (notice.reason) + ", so none are listed. ";

    // A default File means no copy is planned. Otherwise kept tells whether the copy already
    // exists or waits for the next save or delete.
    if (notice.keptAs == juce::File())
        message << "The file is left as it is.";
    else if (notice.kept)
        message << "The file was kept as " << notice.keptAs.getFileName() << " in the same folder.";
    else
        message << "The file will be kept as " << notice.keptAs.getFileName()
                << " in the same folder when a preset is next saved or deleted.";

    return { "Presets File Unreadable", message };
}
