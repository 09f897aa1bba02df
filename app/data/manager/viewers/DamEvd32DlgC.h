#pragma once
#include <cstdint>

#include "app/data/manager/DamEvd3XDlgC.h"
#include "app/graphics/DialogWdgMementoC.h"

// The point records of twelve kinds (targets, design, centre and projected
// points) in the data manager (dialog 7220), read-only; the title names the kind.
class DamEvd32DlgC : public DamEvd3XDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7220;

    explicit DamEvd32DlgC(DamApplC& application);

    void showRecord(const FSRecordRefT& ref) override;
    DialogWdgMementoC& getSavedState() override { return s_savedState; }

private:
    // Loads the record as RecordT and fills the lines; false when it does not load.
    template <class RecordT>
    bool showPoint(const FSRecordRefT& ref, TEXT_ID title);

    static inline DialogWdgMementoC s_savedState;
};
