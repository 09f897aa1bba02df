#include "app/settings/CalBaseDlgC.h"

#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/TextServices.h"
#include "app/settings/CalApplC.h"
#include "app/settings/CalHzRangeDlgC.h"
#include "app/settings/CalMainDlgC.h"
#include "app/settings/CalMeas1DlgC.h"
#include "app/settings/CalMeasFailedDlgC.h"
#include "app/settings/CalMeasWaitDlgC.h"
#include "app/settings/CalResRangeDlgC.h"
#include "app/settings/CalTimeOutMeasDlgC.h"
#include "app/settings/CalTimeOutSetDlgC.h"
#include "app/settings/CalVRangeDlgC.h"

namespace
{
constexpr TEXT_ID CALBASE_FIRST_TITLE = 8000;
constexpr std::int32_t CALBASE_DISPLAY_WIDTH = 320;
constexpr short CALBASE_TIME_LIMIT = 6;
} // namespace

CalBaseDlgC::CalBaseDlgC(std::int16_t dialogId, CalApplC* application, std::int16_t mode)
    : UserDialogAdgC(dialogId), m_app(application), m_mode(mode), m_title(), m_titleField(nullptr)
{}

CalBaseDlgC::~CalBaseDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_titleField;
}

bool CalBaseDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND;
}

TEXT_ID CalBaseDlgC::titleTextOf(std::int16_t mode)
{
    return static_cast<TEXT_ID>(CALBASE_FIRST_TITLE + 3 * mode);
}

void CalBaseDlgC::addTitle(std::int16_t titleId)
{
    m_title.loadText(titleTextOf(m_mode));
    m_titleField = new TitleStringAdgC(titleId, &m_title);
}

void CalBaseDlgC::loadCentred(FixStringT& text, TEXT_ID id)
{
    text.loadText(id);
    std::int32_t width = CALBASE_DISPLAY_WIDTH;
    std::int32_t height = 0;
    devGetDisplayResolution(width, height);
    padTextToWidth(text, width, true);
}

StringAdgC* CalBaseDlgC::addCentredLine(std::int16_t id, FixStringT& text, TEXT_ID textId)
{
    loadCentred(text, textId);
    return new StringAdgC(id, &text, nullptr);
}

CommandC* CalBaseDlgC::replaceWith(DialogAdgC* next)
{
    auto* replace = new DlgCmdC();
    replace->setOperation(next != nullptr ? next : new CalMainDlgC(m_app), DLG_OP_REPLACE);
    replace->setTarget(this);
    return replace;
}

CommandC* CalBaseDlgC::reportFailedSet(short status)
{
    if (status == CALBASE_TIME_LIMIT)
    {
        CalTimeOutSetDlgC box;
        box.run();
    }
    else
    {
        CalResRangeDlgC box;
        box.run();
    }
    return replaceWith(nullptr);
}

CommandC* CalBaseDlgC::nextSet()
{
    if (m_app->getSetIndex() > CalApplC::LAST_SET_INDEX)
    {
        devBeepAlarm();
        return new NopCmdC();
    }
    m_app->setSetIndex(static_cast<std::int16_t>(m_app->getSetIndex() + 1));
    return replaceWith(new CalMeas1DlgC(m_app, m_mode));
}

bool CalBaseDlgC::refuseAim(int aim)
{
    if (aim == CalMeas1DlgC::AIM_V_REFUSED)
    {
        CalVRangeDlgC box;
        box.run();
        return true;
    }
    if (aim == CalMeas1DlgC::AIM_HZ_REFUSED)
    {
        CalHzRangeDlgC box;
        box.run();
        return true;
    }
    return false;
}

CommandC* CalBaseDlgC::storeFace(bool faceOne)
{
    {
        CalMeasWaitDlgC wait;
        wait.run();
    }
    long limit = 0;
    const short rc = devSavePointSets(faceOne, m_app->getSetIndex(), limit);
    if (rc == 0)
        return nullptr;
    if (rc == CALBASE_TIME_LIMIT)
    {
        CalTimeOutMeasDlgC box;
        box.run();
    }
    else
    {
        CalMeasFailedDlgC box;
        box.run();
    }
    return replaceWith(nullptr);
}
