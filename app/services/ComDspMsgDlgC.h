#pragma once
#include "app/adgets/TitleStringAdgC.h"
#include "app/services/TableMsgBoxC.h"

// Message box 6330: a title and a message, both language texts the caller
// names.
class ComDspMsgDlgC : public TableMsgBoxC
{
public:
    ComDspMsgDlgC(TEXT_ID titleText, TEXT_ID messageText);
    ~ComDspMsgDlgC() override;

    const FixStringT& getTitle() const { return m_title; }

private:
    FixStringT m_title;
    TitleStringAdgC m_titleField;
};
