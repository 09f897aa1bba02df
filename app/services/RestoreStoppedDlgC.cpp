#include "app/services/RestoreStoppedDlgC.h"

#include "app/services/DamMsgBoxTable.h"

namespace
{
// The line's width in characters.
constexpr std::size_t RESTORESTOPPED_LINE = 31;
} // namespace

RestoreStoppedDlgC::RestoreStoppedDlgC(const std::u16string& file, CauseT cause)
    : TableMsgBoxC(damMsgBoxTable().get(14860))
{
    fieldText(0).assignWide(shownName(file).c_str());
    fieldText(1).loadText(cause);
}

RestoreStoppedDlgC::~RestoreStoppedDlgC() = default;

std::u16string RestoreStoppedDlgC::shownName(const std::u16string& file)
{
    std::u16string shown = file;
    for (char16_t& c : shown)
        if (c < 0x20 || c == 0x7f)
            c = u'?';
    if (shown.size() > RESTORESTOPPED_LINE)
        shown = u"..." + shown.substr(shown.size() - (RESTORESTOPPED_LINE - 3));
    return shown.empty() ? u" " : shown;
}

RestoreStoppedDlgC::CauseT RestoreStoppedDlgC::causeOf(const restorestaging::DiscardNoteT& note)
{
    return note.cause == restorestaging::DiscardCauseT::Changed    ? CAUSE_CHANGED
           : note.cause == restorestaging::DiscardCauseT::Unlisted ? CAUSE_UNLISTED
                                                                   : CAUSE_MISSING;
}

bool RestoreStoppedDlgC::showDiscarded()
{
    restorestaging::DiscardNoteT note;
    if (!restorestaging::takeDiscardNote(note))
        return false;
    RestoreStoppedDlgC box(note.file, causeOf(note));
    box.run();
    return true;
}
