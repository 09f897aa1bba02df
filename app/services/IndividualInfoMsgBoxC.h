#pragma once
#include "app/adgets/TitleStringAdgC.h"
#include "app/services/TableMsgBoxC.h"

// Message box 6755: a title and five lines the caller composes, closing by
// itself after 1600 ms.
class IndividualInfoMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr int LINES = 5;

    IndividualInfoMsgBoxC(const FixStringT& title, const FixStringT& line1, const FixStringT& line2,
                          const FixStringT& line3, const FixStringT& line4, const FixStringT& line5);
    ~IndividualInfoMsgBoxC() override;

    const FixStringT& getTitle() const { return m_title; }

private:
    FixStringT m_title;
    TitleStringAdgC m_titleField;
};
