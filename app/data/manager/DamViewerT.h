#pragma once
#include <cstdint>

#include "app/data/manager/DamEvd3XDlgC.h"
#include "app/graphics/DialogWdgMementoC.h"

// A viewer of one record class: the base with the viewer's line table, its
// title and one saved page state for the class (ViewerT). The fill loads the
// record as RecordT; a record that does not load empties every text line and
// unsets every double, else the title (line member 0) is set and the viewer
// fills its own lines.
template <class RecordT, class ViewerT>
class DamViewerT : public DamEvd3XDlgC
{
public:
    DamViewerT(std::int16_t dialogId, DamApplC& application, const LineT* lines, int count, TEXT_ID title,
               std::int16_t extraSoftkey1 = 2, std::int16_t extraSoftkey2 = 2)
        : DamEvd3XDlgC(dialogId, &application, extraSoftkey1, extraSoftkey2), m_title(title)
    {
        addLines(lines, count);
    }

    void showRecord(const FSRecordRefT& ref) override
    {
        RecordT record;
        if (!record.load(ref))
        {
            fillFailed();
            return;
        }
        lineText(0).loadText(m_title);
        fill(record);
    }
    DialogWdgMementoC& getSavedState() override { return s_savedState; }

protected:
    virtual void fill(RecordT& record) = 0;
    // A record that does not load: every line empty or unset, unless the
    // viewer keeps other values for it.
    virtual void fillFailed() { clearLines(); }

private:
    TEXT_ID m_title;
    static inline DialogWdgMementoC s_savedState;
};
