#pragma once
#include <cstdint>

#include "app/data/manager/DamEvd3XDlgC.h"
#include "app/graphics/DialogWdgMementoC.h"

// A result of the reference line (item type 35) or a stake-out result of the
// point projection (item type 115) in the data manager (dialog 7583),
// read-only: one viewer for both, the title names the kind.
class DamEvd3RLRDlgC : public DamEvd3XDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7583;
    static constexpr TEXT_ID LINE_RESULT_TITLE = 7909;
    static constexpr TEXT_ID PROJECTION_TITLE = 14790;

    explicit DamEvd3RLRDlgC(DamApplC& application);

    void showRecord(const FSRecordRefT& ref) override;
    DialogWdgMementoC& getSavedState() override { return s_savedState; }

private:
    // Loads the record as RecordT and fills the lines; false when it does not load.
    template <class RecordT>
    bool showResult(const FSRecordRefT& ref, TEXT_ID title);

    static inline DialogWdgMementoC s_savedState;
};
