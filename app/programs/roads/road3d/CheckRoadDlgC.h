/*
 * Declares the road check dialog, which keeps its results as plain members and shows them through
 * fields bound to those members. The base class drives it through the overrides: computeValues
 * fills the results, clearResults empties them and recordResult stores them. The getters hand out
 * the last computed state and compute nothing themselves.
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/roads/road3d/CommonBaseMeasDlg.h"

// Forward declarations are enough for the pointers below; the source file includes the full types,
// which it needs to create and delete the objects.
class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The road check (12420): where a measured or picked point lies against the
// road: its chainage, its offset from the chosen line, the height against
// the design and the plan differences to the design point.
class CheckRoadDlgC : public CommonBaseMeasDlg
{
public:
    static constexpr std::int16_t DIALOG_ID = 12420;
    static constexpr std::int16_t POINT_ID = 12421;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 12422;
    static constexpr std::int16_t LINE_LIST = 12423;
    static constexpr std::int16_t CHAINAGE = 12424;
    static constexpr std::int16_t SIDE_WORD = 12425;
    static constexpr std::int16_t OFFSET = 12426;
    static constexpr std::int16_t CUT_FILL_WORD = 12427;
    static constexpr std::int16_t HEIGHT_DIFFERENCE = 12428;
    static constexpr std::int16_t DELTA_EAST = 12429;
    static constexpr std::int16_t DELTA_NORTH = 12430;
    static constexpr std::int16_t SOFTKEYS = 12431;
    // The constructor adds the softkeys in a loop from this id to KEY_SEARCH_MODE1, so these ids
    // must stay consecutive and a new one belongs inside the range.
    static constexpr std::int16_t KEY_MEASURE_RECORD = 12432;
    static constexpr std::int16_t KEY_DISTANCE = 12433;
    static constexpr std::int16_t KEY_RECORD = 12434;
    static constexpr std::int16_t KEY_BACK = 12435;
    static constexpr std::int16_t KEY_SEARCH = 12436;
    static constexpr std::int16_t KEY_SEARCH_ALL = 12437;
    static constexpr std::int16_t KEY_EDM = 12438;
    static constexpr std::int16_t KEY_SEARCH_MODE1 = 12439;

    CheckRoadDlgC();
    ~CheckRoadDlgC() override;
    // Copying is barred because the dialog owns its fields through raw pointers. A copy would
    // delete them a second time, and its fields would still point at the members of the first
    // object.
    CheckRoadDlgC(const CheckRoadDlgC&) = delete;
    CheckRoadDlgC& operator=(const CheckRoadDlgC&) = delete;

    bool isUsable() const override;
    void activate() override;
    void onKey(EventC* event, CommandC*& command) override;
    void computeValues() override;
    double getChainage() const override { return m_chainage; }
    void clearResults() override;
    int recordResult() override;

    // The offset as the alignment returned it. For the centre line getOffset gives the same
    // number, for an edge the opposite sign: 1.5 here is -1.5 there.
    double getRawOffset() const { return m_rawOffset; }
    double getOffset() const { return m_offset; }
    double getHeightDifferenceShown() const { return m_heightDifferenceShown; }
    double getDeltaEast() const { return m_deltaEast; }
    double getDeltaNorth() const { return m_deltaNorth; }
    const FixStringT& getSideWord() const { return m_sideText; }
    const FixStringT& getCutFillWord() const { return m_cutFillText; }
    SelectionListAdgC& lineList() { return *m_lineList; }
    // The words of a raw offset and a shown height difference.
    void refreshWords(double rawOffset, double heightDifference);

private:
    void onCommand(CommandC*& command) override;

    double m_reflectorHeight;
    double m_chainage;
    FixStringT m_sideText;
    double m_rawOffset;
    double m_offset;
    FixStringT m_cutFillText;
    // Point minus design height, positive when the point lies above the design.
    double m_heightDifferenceShown;
    double m_deltaEast;
    double m_deltaNorth;
    std::uint8_t m_firstActivation;
    UserCmdC m_command;
    // The fields from here on are created in the constructor and deleted in the destructor. They
    // hold addresses of the members above, so those must outlive them.
    PointNoAdgC* m_pointIdField;
    DistanceAdgC* m_reflectorField;
    SelectionListAdgC* m_lineList;
    CoordinateAdgC* m_chainageField;
    StringAdgC* m_sideField;
    DistanceAdgC* m_offsetField;
    StringAdgC* m_cutFillField;
    DistanceAdgC* m_heightField;
    DistanceAdgC* m_deltaEastField;
    DistanceAdgC* m_deltaNorthField;
    SoftkeysAdgC* m_softkeys;
};
