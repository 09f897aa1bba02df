/*
 * Fills box 6330 with two language texts: the title goes into its own field 6331, the message into
 * the row's first field.
 */
#include "app/services/ComDspMsgDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

// m_title is declared before m_titleField, so the text exists when the field is given its address.
ComDspMsgDlgC::ComDspMsgDlgC(TEXT_ID titleText, TEXT_ID messageText)
    : TableMsgBoxC(systemMsgBoxTable().get(6330)), m_title(), m_titleField(6331, &m_title)
{
    m_title.loadText(titleText);
    fieldText(0).loadText(messageText);
}

ComDspMsgDlgC::~ComDspMsgDlgC() = default;
