/*
 * Collects the closing entries for an element and leads on to a new element, the located points or
 * the stake-out. The fields are bound straight to the application's Road2DDataT, which the
 * neighbouring dialogs share, so nothing is copied on leaving. Locating and staking first go
 * through the chainage store, and the dialog changes only when that step returns true.
 */
#include "app/programs/roads/road2d/ChainageEnterDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/programs/roads/road2d/CurveEnterDlgC.h"
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/programs/roads/road2d/RoadMer1DlgC.h"
#include "app/programs/roads/road2d/RoadMer2DlgC.h"
#include "app/programs/roads/road2d/SpiralEnterDlgC.h"
#include "app/programs/roads/road2d/StOutEnterDlgC.h"

ChainageEnterDlgC::ChainageEnterDlgC(RoadApplC* application) : Road2DEntryDlgC(DIALOG_ID, application)
{
    Road2DDataT& d = application->getData();
    d.setStakeCentre(0);
    // The adgets hold addresses inside the shared data, so that record has to outlive this dialog.
    m_startId = new PointNoAdgC(START_ID, &d.pointIds[Road2DDataT::ID_START], nullptr);
    m_endId = new PointNoAdgC(END_ID, &d.pointIds[Road2DDataT::ID_END], nullptr);
    m_length = new CoordinateAdgC(LENGTH, &d.elementLength, nullptr, 0, INVALID_DOUBLE);
    m_startChainage = new CoordinateAdgC(START_CHAINAGE, &d.startChainage, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(NEW_ELEMENT_SOFTKEY, &m_command);
    m_softkeys->addSoftkey(LOCATE_SOFTKEY, &m_command);
    m_softkeys->addSoftkey(STAKE_SOFTKEY, &m_command);
}

ChainageEnterDlgC::~ChainageEnterDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_startChainage;
    delete m_length;
    delete m_endId;
    delete m_startId;
}

bool ChainageEnterDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_startId->isUsable() && m_endId->isUsable() && m_length->isUsable() &&
           m_startChainage->isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}

DialogAdgC* ChainageEnterDlgC::createPrevious()
{
    // Curve and spiral go back to the dialog that takes their parameters; a kind outside the three
    // yields no dialog.
    switch (data()->getElementKind())
    {
    case ROAD2D_STRAIGHT:
        return new RoadMer2DlgC(m_application);
    case ROAD2D_CURVE:
        return new CurveEnterDlgC(m_application);
    case ROAD2D_SPIRAL:
        return new SpiralEnterDlgC(m_application);
    default:
        return nullptr;
    }
}

bool ChainageEnterDlgC::storeEntry()
{
    Road2DDataT& d = *data();
    // An incomplete entry is skipped, not refused: with an empty end id the answer is true and the
    // caller moves on. Missing numbers are INVALID_DOUBLE, so a value below it counts as entered.
    if (!d.pointIds[Road2DDataT::ID_START].isEmpty() && !d.pointIds[Road2DDataT::ID_END].isEmpty() &&
        d.startChainage < INVALID_DOUBLE)
        return d.storeChainageEntry();
    return true;
}

void ChainageEnterDlgC::onCommand(EventHandlerC* from, CommandC*& command)
{
    if (from != m_softkeys)
        return;
    Road2DDataT& d = *data();
    switch (m_softkeys->getPressedSoftkey())
    {
    case NEW_ELEMENT_SOFTKEY:
        d.askOutOfRange = 1;
        // The stake settings are zeroed and the out-of-range question is armed again; ids, points
        // and start chainage are left alone here.
        d.stakeStartChainage = d.leftOffset = d.rightOffset = d.chainageInterval = d.stakeHeight = 0.0;
        replaceBy(new RoadMer1DlgC(m_application), command);
        break;
    case LOCATE_SOFTKEY:
        // The entry is stored (when complete) and the points located either
        // way; an entry the job refused keeps this dialog.
        if (!storeEntry())
            break;
        replaceBy(m_application->createLocatedPointDialog(), command);
        break;
    case STAKE_SOFTKEY:
        if (!storeEntry())
            break;
        replaceBy(new StOutEnterDlgC(m_application), command);
        break;
    default:
        break;
    }
}
