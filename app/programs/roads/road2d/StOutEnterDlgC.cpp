/*
 * Takes the entries for staking out an element and opens the stake-out, either along the chainages
 * or at the centre of a curve. The fields are bound to the shared Road2DDataT; the first chainage
 * and the interval report their edits to onCommand, where simple errors are caught at once. The
 * stake softkey runs the full tests in startStakeout and stores the entry before the dialog is
 * replaced. Both ways end in RoadStoDlgC, and the stake centre flag in the record tells them
 * apart.
 */
#include "app/programs/roads/road2d/StOutEnterDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/programs/roads/road2d/ChainageEnterDlgC.h"
#include "app/programs/roads/road2d/RangeMDlgC.h"
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/programs/roads/road2d/RoadRangeInDlgC.h"
#include "app/programs/roads/road2d/RoadStoDlgC.h"
#include "app/services/CheckInputDlgC.h"

namespace
{
// A first chainage this far beyond the end still stakes the end.
constexpr double STOUTENTER_END_TOLERANCE = 0.001;
constexpr double STOUTENTER_INTERVAL_TOLERANCE = 0.0001;
constexpr std::int32_t STOUTENTER_HIDDEN = 2;
} // namespace

StOutEnterDlgC::StOutEnterDlgC(RoadApplC* application) : Road2DEntryDlgC(DIALOG_ID, application)
{
    Road2DDataT& d = application->getData();
    d.setPointBeingTaken(ROAD2D_POINT_STAKE);
    m_firstChainage = new CoordinateAdgC(FIRST_CHAINAGE, &d.stakeStartChainage, &m_command, 0, INVALID_DOUBLE);
    // The offsets and the height get no command, unlike the first chainage and the interval,
    // because onCommand has no test for them.
    m_leftOffset = new DistanceAdgC(LEFT_OFFSET, &d.leftOffset, nullptr, 0, INVALID_DOUBLE);
    m_rightOffset = new DistanceAdgC(RIGHT_OFFSET, &d.rightOffset, nullptr, 0, INVALID_DOUBLE);
    m_interval = new DistanceAdgC(INTERVAL, &d.chainageInterval, &m_command, 0, INVALID_DOUBLE);
    m_height = new DistanceAdgC(HEIGHT, &d.stakeHeight, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(BACK_SOFTKEY, &m_command);
    m_softkeys->addSoftkey(CLEAR_SOFTKEY, &m_command);
    m_softkeys->addSoftkey(STAKE_SOFTKEY, &m_command);
    m_softkeys->addSoftkey(CENTRE_SOFTKEY, &m_command);
}

StOutEnterDlgC::~StOutEnterDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_height;
    delete m_interval;
    delete m_rightOffset;
    delete m_leftOffset;
    delete m_firstChainage;
}

bool StOutEnterDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_firstChainage->isUsable() && m_leftOffset->isUsable() &&
           m_rightOffset->isUsable() && m_interval->isUsable() && m_height->isUsable() && m_softkeys->isUsable() &&
           getKind() == KIND;
}

void StOutEnterDlgC::activate()
{
    UserDialogAdgC::activate();
    Road2DDataT* d = data();
    if (d == nullptr)
        return;
    // An interval of 0 leaves the focus where the base class put it.
    if (d->chainageInterval != 0.0)
        focusById(INTERVAL);
    // The centre key is hidden for elements other than curves; onCommand tests the kind again
    // before it acts.
    if (d->getElementKind() != ROAD2D_CURVE)
        m_softkeys->setSoftkeyState(CENTRE_SOFTKEY, STOUTENTER_HIDDEN);
}

DialogAdgC* StOutEnterDlgC::createPrevious()
{
    return new ChainageEnterDlgC(m_application);
}

void StOutEnterDlgC::askFirstChainage()
{
    int answer = 0;
    {
        RangeMDlgC box;
        answer = box.run();
    }
    // With another answer the entry stays as it is. The callers stop in both cases, so no
    // stake-out starts from here.
    if (answer == 1)
    {
        data()->stakeStartChainage = INVALID_DOUBLE;
        focusById(FIRST_CHAINAGE);
    }
}

void StOutEnterDlgC::startStakeout(CommandC*& command)
{
    Road2DDataT& d = *data();
    const double end = d.elementLength + d.startChainage;
    // The range dialog opens when MAX_INTERVALS steps from the first chainage do not reach the
    // end. For an element from 100 to 350 and an interval of 0.01, the steps reach 100 + 100 =
    // 200, so it opens; with 0.1 they reach 1100 and the check passes. An interval of 0 skips the
    // test.
    if (d.chainageInterval != 0.0 &&
        end > d.chainageInterval * MAX_INTERVALS + d.stakeStartChainage + STOUTENTER_INTERVAL_TOLERANCE)
    {
        replaceBy(new RoadRangeInDlgC(m_application), command);
        return;
    }
    // The tolerance holds at the end alone: for an element from 100 to 350, 350.0005 is accepted
    // but 99.9999 brings up the box.
    if (d.stakeStartChainage > end + STOUTENTER_END_TOLERANCE || d.stakeStartChainage < d.startChainage)
    {
        askFirstChainage();
        return;
    }
    // An entry the job refused (its box shown) keeps this dialog.
    if (!d.storeStakeEntry())
        return;
    // Has to be reset, as an earlier centre stake-out may have left it at 1.
    d.setStakeCentre(0);
    replaceBy(new RoadStoDlgC(m_application), command);
}

void StOutEnterDlgC::onCommand(EventHandlerC* from, CommandC*& command)
{
    Road2DDataT* d = data();
    if (d == nullptr)
        return;
    if (from == m_firstChainage)
    {
        // Just the lower limit is tested on an edit; the upper one waits for the stake softkey.
        if (d->stakeStartChainage < d->startChainage)
            askFirstChainage();
        return;
    }
    if (from == m_interval)
    {
        // Zero is a permitted interval, so the test is for negative values.
        if (d->chainageInterval < 0.0)
        {
            {
                CheckInputDlgC box;
                box.run();
            }
            d->chainageInterval = INVALID_DOUBLE;
            focusById(INTERVAL);
        }
        return;
    }
    if (from != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case BACK_SOFTKEY:
        replaceBy(new ChainageEnterDlgC(m_application), command);
        break;
    case CLEAR_SOFTKEY:
        // The entries become 0, not INVALID_DOUBLE, so they count as entered values.
        d->stakeStartChainage = d->leftOffset = d->rightOffset = d->chainageInterval = d->stakeHeight = 0.0;
        break;
    case STAKE_SOFTKEY:
        startStakeout(command);
        break;
    case CENTRE_SOFTKEY:
        if (d->getElementKind() != ROAD2D_CURVE)
            break;
        // The centre is computed before the flag and the new dialog ask for it. The chainage tests
        // of startStakeout play no part on this way.
        d->computeChordCentre();
        d->setStakeCentre(1);
        replaceBy(new RoadStoDlgC(m_application), command);
        break;
    default:
        break;
    }
}
