#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/services/PointLookupC.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class TitleStringAdgC;
struct RefPlaneStateT;

// The points of the reference plane (D = 15600: the three plane points by
// the state's point index) and the points measured against it (D = 15635):
// measured and recorded, or found in the job by the point search. Shows the
// distances and target coordinates of the current relation (22), of the
// last measurement (23) and as kept from the last distance. Adgets at D
// plus the offsets below. Answers the program with dialog value 1 after a
// point was measured and recorded, 10 after it was recorded alone.
class RepBasePtDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t PLANE_POINTS = 15600;
    static constexpr std::int16_t MEASURED_POINTS = 15635;
    static constexpr std::int16_t EXIT_SOFTKEY = 20101;
    static constexpr std::int32_t VALUE_RECORDED = 1;
    static constexpr std::int32_t VALUE_RECORDED_ONLY = 10;
    enum OffsetT : std::int16_t
    {
        TITLE = 1,
        FIRST_ID = 2,
        HZ = 6,
        V = 7,
        FIRST_DISTANCE = 8, // slope, horizontal, height difference: 23, 22, kept each
        FIRST_COORDINATE_22 = 17,
        FIRST_COORDINATE_23 = 20,
        FIRST_COORDINATE_KEPT = 23,
        REFLECTOR_HEIGHT = 26,
        SOFTKEY_BAR = 27,
        KEY_SEARCH = 28,
        KEY_MEASURE_RECORD = 29,
        KEY_DISTANCE = 30,
        KEY_SEARCH_ALL = 31,
        KEY_SEARCH_TAKEN = 32,
        KEY_EDM = 33,
        KEY_RECORD = 34,
    };

    RepBasePtDlgC(std::int16_t dialogId, RefPlaneStateT* state);
    ~RepBasePtDlgC() override;
    RepBasePtDlgC(const RepBasePtDlgC&) = delete;
    RepBasePtDlgC& operator=(const RepBasePtDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    PointLookupC& lookup() { return m_lookup; }
    bool isSearchPending() const { return m_searchPending != 0; }
    void clearSearchPending() { m_searchPending = 0; }
    bool isPointRecorded() const { return m_pointRecorded != 0; }
    void clearPointRecorded() { m_pointRecorded = 0; }
    FixStringT& pointId(int slot) { return m_ids[slot]; }
    // The target of the last distance (kept values).
    double keptEasting() const { return m_coordKept[0]; }
    double keptNorthing() const { return m_coordKept[1]; }
    double keptHeight() const { return m_coordKept[2]; }

private:
    std::int16_t id(int offset) const { return static_cast<std::int16_t>(m_dialogId + offset); }
    void readValues(bool activating);
    void readKept();
    bool measureDistance();
    bool record();
    void search(CommandC*& command, const FixStringT& pattern, bool taken);
    void answer(CommandC*& command, std::int32_t value);

    RefPlaneStateT* m_state;
    PointLookupC m_lookup;
    UserCmdC m_command;
    std::int16_t m_dialogId;
    FixStringT m_title;
    FixStringT m_ids[4];
    double m_hz;
    double m_v;
    double m_dist23[3];
    double m_dist22[3];
    double m_distKept[3];
    double m_coord22[3];
    double m_coord23[3];
    double m_coordKept[3];
    double m_reflector;
    std::uint8_t m_distanceMeasured;
    std::uint8_t m_pointRecorded;
    std::uint8_t m_searchPending;
    TitleStringAdgC* m_titleField;
    PointNoAdgC* m_idFields[4];
    AngleAdgC* m_angleFields[2];
    DistanceAdgC* m_distanceFields[9];
    CoordinateAdgC* m_coordinateFields[9];
    DistanceAdgC* m_reflectorField;
    SoftkeysAdgC* m_softkeys;
};
