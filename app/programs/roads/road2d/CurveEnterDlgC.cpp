/*
 * Takes a radius and a turning side for the curve between the two points already held in the
 * shared data. The radius field is bound to that data, while the side is copied from the list on
 * each of its events. Accepting computes the length, stores the entry and then tests the geometry;
 * success leads to the chainage dialog, failure shows a box and stays.
 */
#include "app/programs/roads/road2d/CurveEnterDlgC.h"

#include <cmath>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/programs/roads/road2d/ChainageEnterDlgC.h"
#include "app/programs/roads/road2d/CheckObjectDlgC.h"
#include "app/programs/roads/road2d/ConfirmObjectDlgC.h"
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/programs/roads/road2d/RoadMer1DlgC.h"

namespace
{
constexpr TEXT_ID CURVEENTER_LEFT = 12807;
constexpr TEXT_ID CURVEENTER_RIGHT = 12808;
constexpr double CURVEENTER_MIN_LENGTH = 0.01;

bool curveEnterValid(double v)
{
    return v < INVALID_DOUBLE;
}
} // namespace

CurveEnterDlgC::CurveEnterDlgC(RoadApplC* application) : Road2DEntryDlgC(DIALOG_ID, application)
{
    Road2DDataT& d = application->getData();
    // Matches the list's initial selection below, because the side is otherwise written only when
    // the list sends an event.
    d.curveDirection = 0;
    m_radius = new CoordinateAdgC(RADIUS, &d.radius, nullptr, 0, INVALID_DOUBLE);
    m_direction = new SelectionListAdgC(DIRECTION);
    m_direction->addItemTextId(CURVEENTER_LEFT, &m_command);
    m_direction->addItemTextId(CURVEENTER_RIGHT, &m_command);
    m_direction->setSelectionAndInitial(0);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(BACK_SOFTKEY, &m_command);
    m_softkeys->addSoftkey(ACCEPT_SOFTKEY, &m_command);
}

CurveEnterDlgC::~CurveEnterDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_direction;
    delete m_radius;
}

bool CurveEnterDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_radius->isUsable() && m_direction->isUsable() && m_softkeys->isUsable() &&
           getKind() == KIND;
}

DialogAdgC* CurveEnterDlgC::createPrevious()
{
    return new RoadMer1DlgC(m_application);
}

void CurveEnterDlgC::onCommand(EventHandlerC* from, CommandC*& command)
{
    Road2DDataT& d = *data();
    if (from == m_direction)
    {
        d.curveDirection = m_direction->getSelectedTextId() == CURVEENTER_RIGHT ? 1 : 0;
        return;
    }
    if (from != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case BACK_SOFTKEY:
        replaceBy(new RoadMer1DlgC(m_application), command);
        break;
    case ACCEPT_SOFTKEY:
        accept(command);
        break;
    default:
        break;
    }
}

void CurveEnterDlgC::accept(CommandC*& command)
{
    Road2DDataT& d = *data();
    const double length = d.computeElementLength();
    const Road2DPointT& a = d.startPoint;
    const Road2DPointT& b = d.endPoint;
    // Missing coordinates make this chord meaningless, but the length is then INVALID_DOUBLE and
    // the test below fails on it.
    double chord = std::hypot(b.east - a.east, b.north - a.north);
    // With both heights the chord is the spatial one.
    if (curveEnterValid(a.height) && curveEnterValid(b.height))
        chord = std::hypot(chord, b.height - a.height);
    // Kept so: the entry is stored at every accept, before the test; one
    // the job refused (its box shown) ends the accept in this dialog.
    if (!d.storeCurveEntry())
        return;
    const bool differ = a.east != b.east || a.north != b.north;
    // The length rests on the plan chord, this limit on the spatial one: points 100 apart with
    // radius 50 pass when level, but a height difference of 10 gives a chord of 100.5 and is
    // refused. A negative radius fails here too.
    if (curveEnterValid(length) && length >= CURVEENTER_MIN_LENGTH && differ && chord <= 2.0 * d.radius)
    {
        {
            // The inner block destroys the box before this dialog is replaced.
            ConfirmObjectDlgC box;
            box.run();
        }
        replaceBy(new ChainageEnterDlgC(m_application), command);
        return;
    }
    CheckObjectDlgC box;
    box.run();
}
