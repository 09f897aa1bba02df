/*
 * Shows the computed cylinder centre and radius and stores the centre as a target point. The
 * fields are bound to the dialog's own members, which activate() refills from the application's
 * calculation. Key events pass through handleEvent() to the next handler, and the command that
 * comes back goes to filterCommand(), where a store softkey leads to storeResult(). Only after a
 * successful store does the softkey end the program or ask for another measurement; otherwise the
 * dialog stays with a no-operation.
 */
#include "app/programs/height/OstResultsDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimeStampT.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/height/CylinderOffsetCalcC.h"
#include "app/programs/height/OffsetMeasureApplC.h"
#include "app/programs/height/OstRecResultC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/PointIds.h"
#include "app/storage/FSHipTargetC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short OSTRES_JOB_TEXT = 913;
// Back to a new measuring dialog.
constexpr std::int32_t OSTRES_MEASURE_AGAIN = 0;
} // namespace

OstResultsDlgC::OstResultsDlgC(OffsetMeasureApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_easting(INVALID_DOUBLE), m_northing(INVALID_DOUBLE),
      m_height(INVALID_DOUBLE), m_radius(INVALID_DOUBLE), m_command(CMD_KIND_USER, DIALOG_ID)
{
    // The fields work on the members through their addresses, so the members have to outlive them;
    // the destructor deletes the fields in its body, before the members go.
    m_pointIdField = new PointNoAdgC(POINT_ID, &m_pointId, nullptr);
    m_codeField = new StringAdgC(CODE, &m_code, nullptr);
    m_eastingField = new CoordinateAdgC(EASTING, &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(NORTHING, &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new CoordinateAdgC(HEIGHT, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_radiusField = new DistanceAdgC(RADIUS, &m_radius, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    // Both softkeys send the same command; filterCommand() tells them apart by the pressed key.
    m_softkeys->addSoftkey(KEY_STORE_END, &m_command);
    m_softkeys->addSoftkey(KEY_STORE_NEXT, &m_command);
}

OstResultsDlgC::~OstResultsDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_radiusField;
    delete m_heightField;
    delete m_northingField;
    delete m_eastingField;
    delete m_codeField;
    delete m_pointIdField;
}

void OstResultsDlgC::activate()
{
    // The id is looked up anew on each activation, and the values are in place before the base
    // class activates the dialog.
    setNextFreePointId(m_pointId, 0, false);
    const CylinderOffsetCalcC& calc = m_app->getCalc();
    m_easting = calc.getCentre().getEasting();
    m_northing = calc.getCentre().getNorthing();
    m_height = calc.getCentre().getHeight();
    m_radius = calc.getRadius();
    UserDialogAdgC::activate();
}

void OstResultsDlgC::deactivate()
{
    UserDialogAdgC::deactivate();
}

bool OstResultsDlgC::storeResult()
{
    // No centre (a failed computation): nothing to store under a new id.
    if (!isValidDouble(m_easting) || !isValidDouble(m_northing))
    {
        ErrPtDataInvDlgC box;
        box.run();
        return false;
    }
    FSHipTargetC target;
    // An id or code that does not convert is stored as an empty text rather than a partly filled
    // buffer.
    char text[POINT_ID_BUFFER_SIZE * 2] = {};
    if (!m_pointId.toNarrow(text, sizeof text))
        text[0] = '\0';
    target.setPointId(text);
    char code[POINT_ID_BUFFER_SIZE * 2] = {};
    if (!m_code.toNarrow(code, sizeof code))
        code[0] = '\0';
    target.setCode(code);
    // The following id is worked out on a copy and taken over only after the store succeeds, so a
    // failed store leaves the shown id for another try.
    FixStringT next = m_pointId;
    incrementPointIdString(next, true);
    target.setEasting(m_easting);
    target.setNorthing(m_northing);
    // Not tested above: a centre with easting and northing but no height is stored with
    // INVALID_DOUBLE as its height.
    target.setHeight(m_height);
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(OSTRES_JOB_TEXT, job) != 0)
        job[0] = '\0';
    target.setJobName(job);
    target.setAppId(PROGRAM_CODE);
    target.setAppSubId(0);
    TimeStampT now;
    makeCurrentTimeStamp(now);
    target.setTimeStamp(now);
    target.setFlag(false);
    if (!target.store())
    {
        IntMemoryFullDlgC box;
        box.run();
        return false;
    }
    m_pointId = next;
    setPointIdText(m_pointId, 0);
    OstRecResultC box;
    box.run();
    return true;
}

void OstResultsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (KeyEvtC::fromEvent(event) == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // Key events skip the base class handler: the next handler may make a command of them, which
    // is then filtered in the same call.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // filterCommand() goes by the target, so a command without one is given this dialog first.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void OstResultsDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const std::int16_t key = m_softkeys->getPressedSoftkey();
    delete command;
    command = nullptr;
    if (key != KEY_STORE_END && key != KEY_STORE_NEXT)
    {
        command = new NopCmdC();
        return;
    }
    // A failed store keeps the dialog, so the operator sees the box and can
    // try again or go back.
    if (!storeResult())
    {
        command = new NopCmdC();
        return;
    }
    if (key == KEY_STORE_END)
    {
        auto* end = new ApplCmdC();
        end->setOperation(nullptr, APPL_OP_END);
        command = end;
        return;
    }
    auto* again = new UserDlgCmdC(0, OSTRES_MEASURE_AGAIN);
    again->setTarget(this);
    command = again;
}
