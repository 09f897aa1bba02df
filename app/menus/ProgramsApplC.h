#pragma once
#include "app/framework/UserApplicationC.h"

class ProgDlgC;

// The programs menu: keeps its programs dialog from the first start to its
// end, so that a program started from it comes back to the same page and
// icon.
class ProgramsApplC : public UserApplicationC
{
public:
    ProgramsApplC();
    ~ProgramsApplC() override;

    bool start() override;
    bool stop() override;

    ProgDlgC* getDialog() const { return m_dialog; }

private:
    ProgDlgC* m_dialog;
};
