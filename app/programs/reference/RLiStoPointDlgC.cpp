/*
 * Takes the wanted point of a line stake-out from entry to recording. The definition dialog edits
 * its own along, offset and height difference through fields bound to its members, and the program
 * collects them by the getters. The measuring dialog holds no copy: it reads the wanted values
 * from the shared RLIDataC, so they must be there before it is built. A reflector height typed in
 * the definition goes straight to the system value and not into the point.
 */
#include "app/programs/reference/RLiStoPointDlgC.h"

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefDlgSupport.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointIds.h"
#include "app/storage/FSRefLineOffsetC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short RLISTOPT_REFLECTOR = 87;

// Both signs of INVALID_DOUBLE count as no value, and a NaN fails both comparisons, so it counts
// as none too.
bool rlistoptHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

// The same six softkey ids stand here in two different orders, so an id that changes has to change
// in both lists.
const RLiStoIdsT RLISTOPT_IDS = {
    RLiStoMeaDlgC::DIALOG_ID, 5691, 5692, 5696, 5694, 5695, 5697, 5698, RLiStoMeaDlgC::SOFTKEY_BAR,
    {5713, 5711, 5712, 5714, 5715, 5716}, {5711, 5712, 5713, 5714, 5715, 5716}, 5703,
    {5693, 5699, 5701, 5702, 5700},
};
} // namespace

RLiStoDefDlgC::RLiStoDefDlgC(RLIDataC& data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_command(CMD_KIND_USER, 0), m_along(0.0), m_offset(0.0),
      m_heightDiff(0.0), m_reflector(INVALID_DOUBLE), m_searchStarted(0)
{
    // Each field is handed the address of a member and edits it in place. Only the reflector field
    // and the softkeys carry m_command, and filterCommand tells them apart by the command's
    // target.
    m_idField = new PointNoAdgC(5661, &m_pointId, nullptr);
    m_alongField = new DistanceAdgC(5664, &m_along, nullptr, 0, 0.0);
    m_offsetField = new DistanceAdgC(5663, &m_offset, nullptr, 0, 0.0);
    m_heightField = new DistanceAdgC(HEIGHT_FIELD, &m_heightDiff, nullptr, 0, 0.0);
    m_reflectorField = new DistanceAdgC(5662, &m_reflector, &m_command, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t key = 5681; key <= 5686; ++key)
        m_softkeys->addSoftkey(key, &m_command);

    m_data.station.clear();
    refSetRefLineOf(m_data);
    clearLineOffsets();
    clearLineHeightDiff();
    // Without both base heights there is no line height to stake against.
    if (!rlistoptHas(m_data.points[0].height) || !rlistoptHas(m_data.points[1].height))
    {
        m_heightField->setStateFlag(true);
        // This has to come before the values are copied below, or the height difference of the
        // previous point would come back although the line has no height.
        m_data.pointHeightDiff = INVALID_DOUBLE;
    }
    if (m_data.stakeFlag != 0)
    {
        m_along = m_data.pointAlong;
        m_offset = m_data.pointOffset;
        m_heightDiff = m_data.pointHeightDiff;
    }
    else
    {
        m_along = 0.0;
        m_offset = 0.0;
        // A skipped height starts without value rather than at 0.0, which would be a real height
        // difference.
        m_heightDiff = m_heightField->getStateFlag() ? INVALID_DOUBLE : 0.0;
    }
}

RLiStoDefDlgC::~RLiStoDefDlgC()
{
    // The dialog is taken off the display while its fields still exist; they are owned here and go
    // in reverse order of creation.
    hide();
    delete m_softkeys;
    delete m_reflectorField;
    delete m_heightField;
    delete m_offsetField;
    delete m_alongField;
    delete m_idField;
}

bool RLiStoDefDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_idField->isUsable() && m_alongField->isUsable() &&
           m_offsetField->isUsable() && m_heightField->isUsable() && m_softkeys->isUsable();
}

bool RLiStoDefDlgC::isHeightSkipped() const
{
    return m_heightField->getStateFlag();
}

void RLiStoDefDlgC::setValues(double along, double offset, double heightDiff)
{
    m_along = along;
    m_offset = offset;
    m_heightDiff = heightDiff;
}

void RLiStoDefDlgC::activate()
{
    // Each activation proposes a free id again and rereads the reflector height, before the base
    // class activates the fields bound to them.
    setNextFreePointId(m_pointId, 0, false);
    m_reflector = refCurrentValue(RLISTOPT_REFLECTOR);
    UserDialogAdgC::activate();
}

void RLiStoDefDlgC::handleEvent(EventC* event, CommandC*& command)
{
    refDialogHandleEvent(*this, event, command, false);
}

void RLiStoDefDlgC::search(CommandC*& command, const FixStringT& pattern, bool taken)
{
    refStartPointSearch(m_lookup, pattern, taken, command);
    // Stays set until the program calls clearSearchStarted, which is how it tells a running search
    // from an ordinary leaving of the step.
    m_searchStarted = 1;
}

void RLiStoDefDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    EventHandlerC* from = command->getTarget();
    if (from == m_reflectorField)
    {
        devSetSysValue(RLISTOPT_REFLECTOR, m_reflector, false);
        // The entry is dealt with, so the command is replaced by one that does nothing and the
        // program does not take it for its own.
        delete command;
        command = new NopCmdC();
        return;
    }
    if (from != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_ZERO:
        m_along = m_offset = m_heightDiff = 0.0;
        delete command;
        command = new NopCmdC();
        break;
    case KEY_SEARCH_ALL:
        // The star replaces the typed id as pattern; the two other search keys use the id in the
        // field and differ only in the taken flag.
        search(command, FixStringT('*'), false);
        break;
    case KEY_SEARCH:
        search(command, m_pointId, false);
        break;
    case KEY_SEARCH_TAKEN:
        search(command, m_pointId, true);
        break;
    default:
        // 5681 and 5682 are the program's.
        break;
    }
}

RLiStoMeaDlgC::RLiStoMeaDlgC(RLIDataC& /*data*/)
    : RLiStoBaseDlgC(RLISTOPT_IDS)
{
    // The base class's m_data is used, not the parameter. Without it no target is set, and the
    // wanted values must not be asked for.
    if (m_data == nullptr)
        return;
    RLIDataC& d = *m_data;
    refSetRefLineOf(d);
    // The target is given by along and offset, so the reference line is set first and
    // targetChanged follows once both stand.
    refSetLineTargetOf(d, d.pointAlong, d.pointOffset, d.pointHeightDiff);
    targetChanged();
    refReadStation(m_station);
}

RLiStoMeaDlgC::~RLiStoMeaDlgC() = default;

double RLiStoMeaDlgC::wantedAlong() const
{
    return m_data->pointAlong;
}

double RLiStoMeaDlgC::wantedOffset() const
{
    return m_data->pointOffset;
}

double RLiStoMeaDlgC::wantedHeightDiff() const
{
    return m_data->pointHeightDiff;
}

// The values go in the fixed order along, offset, height difference, and a height difference
// without value is handed over as it is. The answer is that of the store, so the caller learns of
// a failure.
bool RLiStoMeaDlgC::storeTarget(const char* pointId)
{
    FSRefLineOffsetC record;
    fillCommon(record);
    record.setPointId(pointId);
    record.setValue1(m_data->pointAlong);
    record.setValue2(m_data->pointOffset);
    record.setValue3(m_data->pointHeightDiff);
    return record.store();
}
