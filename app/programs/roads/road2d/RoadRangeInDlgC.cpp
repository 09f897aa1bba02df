/*
 * Lets the user accept a stake-out with very many intervals or go back and change the interval.
 * Both softkeys send the same command, and onCommand picks the next dialog by the pressed key: the
 * stake-out itself, or the entry dialog. Either one replaces this dialog.
 */
#include "app/programs/roads/road2d/RoadRangeInDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/programs/roads/road2d/RoadStoDlgC.h"
#include "app/programs/roads/road2d/StOutEnterDlgC.h"

RoadRangeInDlgC::RoadRangeInDlgC(RoadApplC* application) : Road2DEntryDlgC(DIALOG_ID, application)
{
    if (Road2DDataT* d = data())
        d->askOutOfRange = 0;
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(GO_ON_SOFTKEY, &m_command);
    m_softkeys->addSoftkey(REENTER_SOFTKEY, &m_command);
}

RoadRangeInDlgC::~RoadRangeInDlgC()
{
    hide();
    delete m_softkeys;
}

bool RoadRangeInDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}

void RoadRangeInDlgC::onCommand(EventHandlerC* from, CommandC*& command)
{
    Road2DDataT* d = data();
    if (from != m_softkeys || d == nullptr)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case GO_ON_SOFTKEY:
        replaceBy(new RoadStoDlgC(m_application), command);
        break;
    case REENTER_SOFTKEY:
        // The interval loses its value before the entry dialog is created, so the refused one is
        // not carried over.
        d->chainageInterval = INVALID_DOUBLE;
        replaceBy(new StOutEnterDlgC(m_application), command);
        break;
    default:
        break;
    }
}
