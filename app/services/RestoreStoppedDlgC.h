#pragma once
#include <string>

#include "app/services/TableMsgBoxC.h"
#include "app/storage/RestoreStaging.h"

// Message box 14860 of a restore that changed nothing of the instrument:
// line 14862 names the file that stopped it, line 14863 the cause.
class RestoreStoppedDlgC : public TableMsgBoxC
{
public:
    // The causes, by their texts.
    enum CauseT : TEXT_ID
    {
        CAUSE_JOB_DAMAGED = 27126,
        CAUSE_LANGUAGE_DAMAGED = 27127,
        CAUSE_LINE_BREAK = 27128,
        CAUSE_UNREADABLE = 27129,
        // A switch discarded: a copy the mark names is missing, differs
        // from what the mark holds of it, or the staging holds a file the
        // mark does not name.
        CAUSE_MISSING = 27130,
        CAUSE_CHANGED = 27131,
        CAUSE_UNLISTED = 27132,
    };

    RestoreStoppedDlgC(const std::u16string& file, CauseT cause);
    ~RestoreStoppedDlgC() override;

    // The file as the line shows it: a control character (a line break in
    // the name) as '?', a long name cut at its front.
    static std::u16string shownName(const std::u16string& file);
    static CauseT causeOf(const restorestaging::DiscardNoteT& note);
    // Shows the box of a switch the restore staging discarded (at a start
    // or in a restore), once: false when there was none.
    static bool showDiscarded();
};
