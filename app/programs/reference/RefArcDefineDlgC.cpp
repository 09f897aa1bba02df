/*
 * Leads the definition of a reference arc from the choice of method, through the radius, to the
 * choice between the two arcs that join the same start and end. The three dialogs hand over
 * through the shared RLIDataC, whose points 0, 1 and 2 are centre, start and end. The radius
 * dialog completes what the method lacks, either the centre or the start point, and records the
 * radius before it goes on. The choice dialog needs start, end and radius to be there and writes
 * the centre of the arc picked. A command that is dealt with becomes either a step change or a
 * no-op, so the program does not handle it twice.
 */
#include "app/programs/reference/RefArcDefineDlgC.h"

#include <cmath>

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/displays/RefArcGraphAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RLiMsgBoxes.h"
#include "app/programs/reference/RefArcConstruction.h"
#include "app/programs/reference/RefArcResultDlgC.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/reference/RefLineApplC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/storage/FSRefArcRadiusC.h"
#include "platform/CoreTypes.h"

namespace
{
// The method with start, end and radius given; in the other methods the radius dialog makes the
// start point from the centre.
constexpr std::int32_t REFARCDEF_CHORD_METHOD = 5;
constexpr std::int32_t REFARCDEF_RESULT_STEP = 15;

bool refarcdefHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

// The horizontal distance between start and end point; no value without
// their plan positions.
double refarcdefChord(const RLIDataC& d)
{
    const RLICoordPointC& a = d.points[1];
    const RLICoordPointC& b = d.points[2];
    // Answered as no value rather than zero, so that a missing point is not taken for a chord of
    // no length.
    if (!a.isPlanValid() || !b.isPlanValid())
        return INVALID_DOUBLE;
    return std::hypot(b.easting - a.easting, b.northing - a.northing);
}

// Too short for the chord: the arcsine has no solution.
bool refarcdefTooShort(double radius, double chord)
{
    // The sign of the radius does not matter here. A chord without value is not called too short;
    // in applyRadius that case fails later, when no centre comes out.
    return refarcdefHas(chord) && std::fabs(radius) < chord / 2.0 - RefArcRadiusDlgC::CHORD_TOLERANCE;
}

} // namespace

// ---------------------------------------------------------------------------

ArcChoiceDlg::ArcChoiceDlg(RefLineApplC* program)
    : UserDialogAdgC(DIALOG_ID), m_program(program), m_data(RLIDataC::getInstance()), m_command(CMD_KIND_USER, 0),
      m_menu(METHOD_COUNT, FIRST_LINE, SOFTKEY_BAR, FIRST_SOFTKEY, &m_command)
{
    // A new arc: the points of the one before go, the station stays.
    if (m_data != nullptr)
        for (RLICoordPointC& point : m_data->points)
            point.clear();
    clearDistanceMeasurement();
}

ArcChoiceDlg::~ArcChoiceDlg()
{
    // Taken off the display while the menu member still exists.
    hide();
}

bool ArcChoiceDlg::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_menu.softkeys->isUsable();
}

void ArcChoiceDlg::handleEvent(EventC* event, CommandC*& command)
{
    refDialogHandleEvent(*this, event, command, false);
}

void ArcChoiceDlg::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const int chosen = m_menu.chosen(command->getTarget());
    // The command came from something other than the menu and is left as it is.
    if (chosen < 0)
        return;
    // Menu lines count from 0 and methods from 2, so the first line is method 2 and the fifth is
    // method 6.
    const std::int32_t method = chosen + 2;
    if (m_data == nullptr || m_program == nullptr)
    {
        // Without data or program there is no step to go to, so the choice is swallowed and the
        // menu stays.
        refReplaceWithNop(command);
        return;
    }
    // The method number is also the number of the step group, which is why it is set twice and
    // passed on to refGoToStep.
    m_data->setGroup(method);
    m_data->setArcMethod(method);
    // Centre first for methods 2 to 4, the start point for 5 and 6.
    refGoToStep(m_program, method, method <= 4 ? 10 : 11, command);
}

// ---------------------------------------------------------------------------

RefArcRadiusDlgC::RefArcRadiusDlgC(RefLineApplC* program)
    : UserDialogAdgC(DIALOG_ID), m_program(program), m_data(RLIDataC::getInstance()), m_command(CMD_KIND_USER, 0),
      m_radius(INVALID_DOUBLE), m_applied(INVALID_DOUBLE), m_hasApplied(false)
{
    // The field edits m_radius in place and carries the command, so a committed entry reaches
    // filterCommand before continue is pressed.
    m_radiusField = new DistanceAdgC(RADIUS_FIELD, &m_radius, &m_command, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(CONTINUE_SOFTKEY, &m_command);
}

RefArcRadiusDlgC::~RefArcRadiusDlgC()
{
    hide();
    delete m_softkeys;
    delete m_radiusField;
}

bool RefArcRadiusDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_radiusField->isUsable() && m_softkeys->isUsable();
}

void RefArcRadiusDlgC::activate()
{
    // Every showing starts from an empty field.
    m_radius = INVALID_DOUBLE;
    UserDialogAdgC::activate();
}

// Shows the message and puts the focus back on the radius; the entry itself is left in the field.
void RefArcRadiusDlgC::refuse()
{
    Err2REFARCDlgC box;
    box.run();
    focusById(RADIUS_FIELD);
}

// Turns the radius in the field into the missing point of the arc. It is called when the field is
// committed and again from onContinue if the value has not been applied yet. m_data must be there.
// A false answer means the user has already been told and the focus is back on the field.
bool RefArcRadiusDlgC::applyRadius(double chord)
{
    RLIDataC& d = *m_data;
    const double r = m_radius;
    if (!refarcdefHas(r))
    {
        refuse();
        return false;
    }
    if (d.getArcMethod() == REFARCDEF_CHORD_METHOD)
    {
        // A negative radius is refused in this method because the side of the chord is chosen
        // later, in the choice of arc. The other methods accept it.
        if (r < 0.0 || refarcdefTooShort(r, chord))
        {
            refuse();
            return false;
        }
        // Right of the chord: the short arc (the choice of arc offers both).
        centreFromChord(d.points[0], d.points[1], d.points[2], r);
        // The centre is emptied when no arc fits, for instance when start and end coincide, and
        // then there is no radius to derive from it.
        if (!d.radiusFromCentre())
        {
            refuse();
            return false;
        }
        d.setSignedRadius(r);
    }
    else
    {
        // The start point due north of the centre (south for a negative
        // radius), under the id after the centre's, stored as given.
        RLICoordPointC& centre = d.points[0];
        FixStringT id;
        id.assignNarrow(centre.id);
        d.assignNextPointId(id, d.points[1]);
        FixStringT startId;
        // A copy, since storeEnteredPoint is given the index of the very point this id comes from.
        startId.assignNarrow(d.points[1].id);
        // A centre at north 200 with radius 25 gives a start at 225, and with radius -25 one at
        // 175. The east is the centre's own.
        const double north = refarcdefHas(centre.northing) ? centre.northing + r : INVALID_DOUBLE;
        // On failure m_applied is not touched, so the next continue tries this radius again.
        if (!d.storeEnteredPoint(1, startId, centre.easting, north, centre.height, centre.source))
        {
            IntMemoryFullDlgC box;
            box.run();
            focusById(RADIUS_FIELD);
            return false;
        }
        // The sign is kept apart from the size: a radius of -25 is held as signed radius -25 and
        // radius 25.
        d.setSignedRadius(r);
        d.setRadius(std::fabs(r));
    }
    // Remembered so that onContinue does not apply the same value again, which outside the chord
    // method would store another start point under the next id.
    m_applied = r;
    m_hasApplied = true;
    return true;
}

// Applies the radius if that is still due, checks it and records it. True means the record is
// committed and the program may go on.
bool RefArcRadiusDlgC::onContinue(double chord)
{
    RLIDataC& d = *m_data;
    const double r = m_radius;
    if (!refarcdefHas(r))
    {
        refuse();
        return false;
    }
    // A start point stored here and the radius record reach the job
    // together or not at all; rolled back, the radius is applied (and its
    // start point stored) again next time.
    FSWriteTransactionC whole = beginJobAction();
    // True when nothing has been applied or the field has changed since: applied 25 and now 30 in
    // the field means the point is made anew.
    const bool applyHere = !m_hasApplied || m_applied != r;
    auto failed = [&] {
        // Only an application made within this transaction is forgotten. One made earlier, when
        // the field was committed, was stored outside it and stays valid.
        if (applyHere)
            m_hasApplied = false;
        return false;
    };
    // The value the field holds goes the way of a committed one, so the arc
    // never goes on with an earlier entry's centre and radius.
    if (applyHere && !applyRadius(chord))
        return failed();
    // Matters for a radius applied earlier: the chord is measured anew for each command, while
    // applyRadius saw the one of its own time.
    if (d.getArcMethod() == REFARCDEF_CHORD_METHOD && refarcdefTooShort(r, chord))
    {
        refuse();
        return failed();
    }
    FSRefArcRadiusC record;
    refFillRecordHead(record, d);
    // The radius is recorded with its sign, as entered.
    record.setRadius(r);
    // The commit is tried only after the record is stored. If either fails the transaction stays
    // uncommitted and a start point stored within it goes as well.
    if (!record.store() || !whole.commit())
    {
        IntMemoryFullDlgC box;
        box.run();
        focusById(RADIUS_FIELD);
        return failed();
    }
    return true;
}

void RefArcRadiusDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    EventHandlerC* from = command->getTarget();
    const bool field = from == m_radiusField;
    const bool next = from == m_softkeys && m_softkeys->getPressedSoftkey() == CONTINUE_SOFTKEY;
    // Commands from other sources pass on unchanged.
    if ((!field && !next) || m_data == nullptr)
        return;
    const double chord = refarcdefChord(*m_data);
    if (field)
    {
        // An emptied field is no entry; continue asks for one.
        if (refarcdefHas(m_radius))
            applyRadius(chord);
        // Swallowed whether the radius was accepted or not, so committing the field never leaves
        // the dialog.
        refReplaceWithNop(command);
        return;
    }
    if (!onContinue(chord) || m_program == nullptr)
    {
        refReplaceWithNop(command);
        return;
    }
    // The result step is entered within the group of the current method.
    refGoToStep(m_program, m_data->getArcMethod(), REFARCDEF_RESULT_STEP, command);
}

// ---------------------------------------------------------------------------

RefArcResultChoiceStartEndRadiusDlgC::RefArcResultChoiceStartEndRadiusDlgC(RefLineApplC* program)
    : UserDialogAdgC(DIALOG_ID), m_program(program), m_data(RLIDataC::getInstance()), m_command(CMD_KIND_USER, 0),
      m_radius(INVALID_DOUBLE), m_length{INVALID_DOUBLE, INVALID_DOUBLE}, m_centreE{INVALID_DOUBLE, INVALID_DOUBLE},
      m_centreN{INVALID_DOUBLE, INVALID_DOUBLE}, m_startE(INVALID_DOUBLE), m_startN(INVALID_DOUBLE),
      m_endE(INVALID_DOUBLE), m_endN(INVALID_DOUBLE), m_stationE(INVALID_DOUBLE), m_stationN(INVALID_DOUBLE),
      m_startKind(0), m_endKind(0), m_thirdKind(0), m_first(1)
{
    // Index 0 of lengths and centres belongs to solution 1, index 1 to solution 2. The fields show
    // the members they point to, so activate has to fill these before the base class shows the
    // dialog.
    m_lengthFields[0] = new DistanceAdgC(11821, &m_length[0], nullptr, 0, INVALID_DOUBLE);
    m_lengthFields[1] = new DistanceAdgC(11822, &m_length[1], nullptr, 0, INVALID_DOUBLE);
    m_centreFields[0] = new CoordinateAdgC(11823, &m_centreE[0], nullptr, 0, INVALID_DOUBLE);
    m_centreFields[1] = new CoordinateAdgC(11824, &m_centreN[0], nullptr, 0, INVALID_DOUBLE);
    m_centreFields[2] = new CoordinateAdgC(11825, &m_centreE[1], nullptr, 0, INVALID_DOUBLE);
    m_centreFields[3] = new CoordinateAdgC(11826, &m_centreN[1], nullptr, 0, INVALID_DOUBLE);
    // No third point, no measured point, no position along the arc.
    for (int k = 0; k < 2; ++k)
    {
        // The graphs too are given addresses of members: start, end, station and radius are shared
        // by both, centre and length are their own.
        m_graphs[k] = new RefArcGraphAdgC(k == 0 ? GRAPH_1 : GRAPH_2, &m_startE, &m_startN, &m_endE, &m_endN,
                                          &m_centreE[k], &m_centreN[k], nullptr, nullptr, &m_stationE, &m_stationN,
                                          nullptr, nullptr, &m_radius, &m_length[k], nullptr, &m_startKind,
                                          &m_endKind, &m_thirdKind);
        m_graphs[k]->setCentreShown(false);
        m_graphs[k]->setClockwise(true);
    }
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // The keys are not added in numeric order; filterCommand goes by the id and not by the
    // position.
    for (std::int16_t key : {11830, 11831, 11833, 11832, 11834})
        m_softkeys->addSoftkey(key, &m_command);
    clearDistanceMeasurement();
}

RefArcResultChoiceStartEndRadiusDlgC::~RefArcResultChoiceStartEndRadiusDlgC()
{
    // The graphs and fields point into this object, so it leaves the display before they are
    // deleted, in reverse order of creation.
    hide();
    delete m_softkeys;
    delete m_graphs[1];
    delete m_graphs[0];
    for (int i = 3; i >= 0; --i)
        delete m_centreFields[i];
    delete m_lengthFields[1];
    delete m_lengthFields[0];
}

bool RefArcResultChoiceStartEndRadiusDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && getKind() == KIND && m_softkeys->isUsable() &&
                  m_lengthFields[0]->isUsable() && m_lengthFields[1]->isUsable();
    for (const CoordinateAdgC* field : m_centreFields)
        usable = usable && field->isUsable();
    return usable;
}

// Works out arc k, which is 1 or 2, and keeps its centre and length for display. It overwrites the
// shared centre, so after both have been computed the data holds that of the second.
void RefArcResultChoiceStartEndRadiusDlgC::computeSolution(int k)
{
    RLIDataC& d = *m_data;
    // Solution 1 has its centre right of the chord, solution 2 left of it. For a start at 0/0, an
    // end 10 to the north and radius 13 the centres lie at north 5, east 12 and east -12.
    const double r = k == 1 ? d.getRadius() : -d.getRadius();
    centreFromChord(d.points[0], d.points[1], d.points[2], r);
    m_centreE[k - 1] = d.points[0].easting;
    m_centreN[k - 1] = d.points[0].northing;
    // The end point is measured along the arc from the start. The result is read back through
    // getLineAlong, so no other line or arc computation may come between the two calls.
    arcOffsetsOfPoint(d.points[0], d.points[1], r, d.points[2].easting, d.points[2].northing, d.points[2].height);
    const double along = getLineAlong();
    // The along may be negative, while a length is shown and stored without sign; a missing along
    // stays without value.
    m_length[k - 1] = refarcdefHas(along) ? std::fabs(along) : INVALID_DOUBLE;
}

void RefArcResultChoiceStartEndRadiusDlgC::activate()
{
    if (m_data != nullptr)
    {
        RLIDataC& d = *m_data;
        if (m_first != 0)
        {
            // Points and solutions are taken over at the first showing only; coming back to the
            // dialog does not compute them again.
            m_first = 0;
            m_stationE = d.station.easting;
            m_stationN = d.station.northing;
            m_startE = d.points[1].easting;
            m_startN = d.points[1].northing;
            m_endE = d.points[2].easting;
            m_endN = d.points[2].northing;
            m_startKind = d.points[1].source;
            m_endKind = d.points[2].source;
            computeSolution(1);
            computeSolution(2);
        }
        m_radius = INVALID_DOUBLE;
        // A negative signed radius is shown with its sign, any other case shows the plain radius.
        // In methods other than the chord method the radius stays without value.
        if (d.getArcMethod() == REFARCDEF_CHORD_METHOD)
            m_radius = d.getSignedRadius() < 0.0 ? d.getSignedRadius() : d.getRadius();
    }
    UserDialogAdgC::activate();
}

// Makes arc k the valid one, stores it as the result and goes to the given step.
bool RefArcResultChoiceStartEndRadiusDlgC::choose(int k, std::int32_t step, CommandC*& command)
{
    RLIDataC& d = *m_data;
    // The chosen centre is the one measuring and stake-out use.
    computeSolution(k);
    // The sign only tells the side, so the size is stored; a missing radius stays missing.
    const double radius = refarcdefHas(m_radius) ? std::fabs(m_radius) : INVALID_DOUBLE;
    if (!storeArcResult(d, "", d.points[1].id, "", d.points[2].id, radius, m_length[k - 1]))
    {
        // The arc is not left unrecorded.
        IntMemoryFullDlgC box;
        box.run();
        // The dialog stays open with the group unchanged, so the user can choose again.
        refReplaceWithNop(command);
        return true;
    }
    // The group changes only after the result is stored; from here on the steps are those of the
    // arc and no longer those of the method.
    d.setGroup(RefLineApplC::GROUP_ARC);
    refGoToStep(m_program, RefLineApplC::GROUP_ARC, step, command);
    return true;
}

void RefArcResultChoiceStartEndRadiusDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    if (command->getTarget() != m_softkeys || m_data == nullptr)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case 11830:
        // Goes to the result step without choosing an arc, so nothing is stored.
        refGoToStep(m_program, RefLineApplC::GROUP_ARC, REFARCDEF_RESULT_STEP, command);
        break;
    case 11831:
        // Keys 11831 and 11832 take the first arc and 11833 and 11834 the second; within each pair
        // the lower key leads to step 17 and the higher to step 18.
        choose(1, 17, command);
        break;
    case 11832:
        choose(1, 18, command);
        break;
    case 11833:
        choose(2, 17, command);
        break;
    case 11834:
        choose(2, 18, command);
        break;
    default:
        break;
    }
}
