/*
 * Turns the answer about a point outside the element into flags in the shared road data. The
 * constructor switches the question off and gives both softkeys the same command; onCommand tells
 * them apart by the pressed key, updates the data and replaces this dialog by a new located-point
 * dialog.
 */
#include "app/programs/roads/road2d/RoadRangeDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/services/PointIds.h"

RoadRangeDlgC::RoadRangeDlgC(RoadApplC* application) : Road2DEntryDlgC(DIALOG_ID, application)
{
    // Not asked again while this question is open.
    if (Road2DDataT* d = data())
        d->askOutOfRange = 0;
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEEP_SOFTKEY, &m_command);
    m_softkeys->addSoftkey(DISCARD_SOFTKEY, &m_command);
}

RoadRangeDlgC::~RoadRangeDlgC()
{
    hide();
    delete m_softkeys;
}

bool RoadRangeDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}

void RoadRangeDlgC::onCommand(EventHandlerC* from, CommandC*& command)
{
    Road2DDataT* d = data();
    if (from != m_softkeys || d == nullptr || m_application == nullptr)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    // askOutOfRange keeps the constructor's 0, so later points are kept without a question.
    case KEEP_SOFTKEY:
        d->keepOutOfRange = 1;
        checkDoublePointId(d->pointIds[Road2DDataT::ID_LOCATED], 0, true, true);
        replaceBy(m_application->createLocatedPointDialog(), command);
        // The new dialog starts without results: the kept point shows its
        // chainage outside the element again.
        computeRoad2DPoint(*d);
        break;
    case DISCARD_SOFTKEY:
        d->keepOutOfRange = 0;
        // Cleared before the new dialog is created, which thus starts without the rejected
        // chainage.
        d->locatedChainage = INVALID_DOUBLE;
        replaceBy(m_application->createLocatedPointDialog(), command);
        d->askOutOfRange = 1;
        break;
    default:
        break;
    }
}
