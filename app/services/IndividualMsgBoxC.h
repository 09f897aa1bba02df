#pragma once
#include <cstdint>

#include "app/adgets/TitleStringAdgC.h"
#include "app/services/TableMsgBoxC.h"

// Message box 6745: a title and five lines the caller composes, the lines
// filled with blanks after the text. Its second softkey (6754) is shown
// only once showSecondSoftkey is called.
class IndividualMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr int LINES = 5;
    // setLineAlignment: blanks after the text, before it, none.
    static constexpr std::int32_t FILL_AFTER = 1;
    static constexpr std::int32_t FILL_BEFORE = 2;
    static constexpr std::int32_t FILL_NONE = 3;

    IndividualMsgBoxC(const FixStringT& title, const FixStringT& line1, const FixStringT& line2,
                      const FixStringT& line3, const FixStringT& line4, const FixStringT& line5);
    ~IndividualMsgBoxC() override;

    void setLineAlignment(std::int32_t mode);
    void showSecondSoftkey();
    const FixStringT& getTitle() const { return m_title; }

    // Copies the caller's text; an empty one becomes a single blank.
    static void copyLine(const FixStringT& from, FixStringT& to);

private:
    FixStringT m_title;
    TitleStringAdgC m_titleField;
};
