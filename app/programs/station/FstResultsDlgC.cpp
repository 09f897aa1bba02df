/*
 * Shows the solution of a free station in fields that are given the addresses of its values in the
 * data record, plus two count texts that refreshTexts formats. Events go through the base class
 * first; softkeys, Enter and Escape then end the dialog with a number that tells the caller what
 * was chosen. The record must outlive the dialog.
 */
#include "app/programs/station/FstResultsDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/programs/station/FreeStationDataT.h"

namespace
{
// Pairs of softkey id and the value the dialog leaves with: 3812 gives 10, the same as Enter, and
// 3810 gives 4, the same as Escape.
const FstResultsBaseDlgC::SoftkeyValueT FSTRESULTS_SOFTKEYS[] = {{3810, 4}, {3809, 0}, {3811, 1}, {3812, 10}};
} // namespace

FstResultsDlgC::FstResultsDlgC(FreeStationDataT& data) : FstResultsBaseDlgC(DIALOG_ID, data, 3808)
{
    StationSolutionT& s = data.solution;
    m_station = new PointNoAdgC(3801, &s.stationId, nullptr);
    m_coordinates[0] = new CoordinateAdgC(3802, &s.easting, nullptr, 0, INVALID_DOUBLE);
    m_coordinates[1] = new CoordinateAdgC(3803, &s.northing, nullptr, 0, INVALID_DOUBLE);
    m_coordinates[2] = new CoordinateAdgC(3804, &s.height, nullptr, 0, INVALID_DOUBLE);
    m_instrumentHeight = new DistanceAdgC(3805, &s.instrumentHeight, nullptr, 0, INVALID_DOUBLE);
    m_countFields[0] = new StringAdgC(3806, &m_count, nullptr);
    m_countFields[1] = new StringAdgC(3807, &m_zero, nullptr);
    addSoftkeys(FSTRESULTS_SOFTKEYS, 4);
    // Fills both count texts before the first display. Called from the constructor, it runs this
    // class's version even if a derived class overrides it.
    refreshTexts();
}

FstResultsDlgC::~FstResultsDlgC()
{
    // Taken off the display while its fields still exist.
    hide();
    for (StringAdgC* field : m_countFields)
        delete field;
    delete m_instrumentHeight;
    for (CoordinateAdgC* field : m_coordinates)
        delete field;
    delete m_station;
}

void FstResultsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    FstResultsBaseDlgC::handleEvent(event, command);
    // Enter stores, whatever a field made of the key.
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && key->getKeyCode() == KEY_ENTER)
        leaveWith(10, command);
}

void FstResultsDlgC::onKey(const KeyEvtC& key, CommandC*& command)
{
    // A command already made from the key wins over Escape.
    if (command == nullptr && key.getKeyCode() == KEY_ESC)
        leaveWith(4, command);
}

void FstResultsDlgC::refreshTexts()
{
    formatCounts(m_count, m_zero);
}

bool FstResultsDlgC::isUsable() const
{
    // The two count fields are not part of the check.
    return FstResultsBaseDlgC::isUsable() && m_station->isUsable() && m_coordinates[0]->isUsable() &&
           m_coordinates[1]->isUsable() && m_coordinates[2]->isUsable() && m_instrumentHeight->isUsable();
}
