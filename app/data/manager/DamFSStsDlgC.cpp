/*
 * Fills a message box from the table and adds a usage bar that reads m_usage by pointer; the
 * destructor hides the box before deleting the bar.
 */
#include "app/data/manager/DamFSStsDlgC.h"

#include "app/adgets/ProgressBarAdgC.h"
#include "app/services/DamMsgBoxTable.h"

DamFSStsDlgC::DamFSStsDlgC(double usage, std::int32_t number)
    : TableMsgBoxC(damMsgBoxTable().get(7090)), m_usage(static_cast<float>(usage)), m_bar(nullptr)
{
    m_bar = new ProgressBarAdgC(BAR, &m_usage, 0);
    setFieldNumber(0, number);
}

DamFSStsDlgC::~DamFSStsDlgC()
{
    hide();
    delete m_bar;
}
