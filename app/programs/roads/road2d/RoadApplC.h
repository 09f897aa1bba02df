#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/SetupFirstApplC.h"
#include "app/programs/roads/road2d/Road2DDataT.h"
#include "app/services/PointLookupC.h"

class DialogAdgC;

// The road 2D program (309, code 96): after the program set-up (2400) the
// kind of element (16000), its start and end point measured or found in the
// job (16020, 16080), the curve or spiral entries (16300, 16380) and its
// start chainage (16170). One element at a time lives in Road2DDataT. Keeps
// its dialog parked while another application (point search, EDM settings,
// function-key menu) runs above it and takes a found point when it starts
// again.
class RoadApplC : public SetupFirstApplC
{
public:
    static constexpr TEXT_ID TITLE_TEXT = 283;
    static constexpr std::uint8_t FNC_SUB_ID = 48;
    // The point search's item filter of kind 2.
    static constexpr std::int32_t SEARCH_FILTER = 2;

    RoadApplC();
    ~RoadApplC() override;
    RoadApplC(const RoadApplC&) = delete;
    RoadApplC& operator=(const RoadApplC&) = delete;

    Road2DDataT& getData() { return m_data; }
    PointLookupC& getLookup() { return m_lookup; }
    DialogAdgC* getParkedDialog() const { return m_parkedDialog; }
    bool isSearchRunning() const { return m_searchRunning != 0; }
    // The id of the top dialog a measuring dialog last saw active.
    void rememberTopDialog(std::int16_t id) { m_lastDialogId = id; }

    // The command that opens the function-key menu over the dialog on top.
    static CommandC* openFunctionMenu();
    // The point search for the id of the point being taken (mode 1: its
    // taken-point entry), or for every point.
    void searchPointMode1(CommandC*& command);
    void searchPoint(CommandC*& command);
    void searchAllPoints(CommandC*& command);
    // The point a finished search found, into the point being taken; the
    // dialog of the next step parked in place of the current one.
    void takeFoundPoint();
    // Point 1 start, 2 end, 3 located (located at once while it is the one
    // being taken); false for another slot.
    bool setPointCoordinates(std::int32_t which, double east, double north, double height);
    // After the end point: the element test with its box, and the dialog
    // that follows (the caller owns it).
    DialogAdgC* testElement();
    // The located-point dialog of the element's kind (the caller owns it),
    // null for another kind.
    DialogAdgC* createLocatedPointDialog();

protected:
    // After the set-up panel: the kind of element.
    DialogAdgC* createFirstDialog() override;
    // Again after the point search: the point it found taken.
    void resumeParked() override;
    // Beside ESC (a new set-up panel): the function-key menu over the dialog.
    void onKeyLeft(const KeyEvtC& key, CommandC*& command) override;

private:
    void startPointSearch(CommandC*& command, bool entryMode, bool allPoints);
    // The parked dialog replaced by the one given.
    void replaceParked(DialogAdgC* next);

    PointLookupC m_lookup;
    FixStringT m_spare;
    std::int16_t m_lastDialogId;
    std::uint8_t m_searchRunning;
    Road2DDataT m_data;
};
