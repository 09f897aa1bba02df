#pragma once
#include "app/programs/survey/TacBaseDlgC.h"

// The quick survey dialog (2700) of the main menu's survey. Paging to its
// last page (title text 144) leaves the program, as ESC does.
class TacQuickDlgC : public TacBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 2700;
    static constexpr TEXT_ID LEAVE_PAGE_TITLE = 144;

    explicit TacQuickDlgC(ApplicationC* application);
    ~TacQuickDlgC() override;

    bool isUsable() const override;
    void onUpdate() override;
};
