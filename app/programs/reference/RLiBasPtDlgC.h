#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/reference/RLiBasPtDlgIC.h"
#include "app/services/PointLookupC.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class RLIDataC;

// A point of the reference line or arc (base points, the arc's centre,
// start, end and third point): measured and recorded, or found in the job.
// Adgets at D plus an offset; the language file's layout of D shows which.
// Answers the program with its done command (value 0, dialog value -1)
// after a record, which then takes the point over.
class RLiBasPtDlgC : public UserDialogAdgC, public RLiBasPtDlgIC
{
public:
    enum OffsetT : std::int16_t
    {
        POINT_ID = 1,
        HZ = 2,
        V = 3,
        FIRST_DISTANCE = 4, // slope 23, 22, kept; horizontal 23, 22, kept; height difference 23, 22, kept
        FIRST_COORDINATE_22 = 13,
        FIRST_COORDINATE_23 = 16,
        FIRST_COORDINATE_KEPT = 19,
        REFLECTOR_HEIGHT = 22,
        SOFTKEY_BAR = 30,
        KEY_SEARCH = 31,
        KEY_MEASURE_RECORD = 32,
        KEY_DISTANCE = 33,
        KEY_SEARCH_ALL = 34,
        KEY_SEARCH_TAKEN = 35,
        KEY_EDM = 36,
        KEY_RECORD = 37,
    };

    explicit RLiBasPtDlgC(std::int16_t dialogId);
    ~RLiBasPtDlgC() override;
    RLiBasPtDlgC(const RLiBasPtDlgC&) = delete;
    RLiBasPtDlgC& operator=(const RLiBasPtDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    bool isSearchStarted() const override { return m_searchStarted != 0; }
    void clearSearchStarted() override { m_searchStarted = 0; }
    PointLookupC& lookup() override { return m_lookup; }
    bool isRecorded() const override { return m_recorded != 0; }
    void clearRecorded() override { m_recorded = 0; }
    const FixStringT& recordedPointId() const override { return m_recordedId; }
    double recordedEasting() const override { return m_coordKept[0]; }
    double recordedNorthing() const override { return m_coordKept[1]; }
    double recordedHeight() const override { return m_coordKept[2]; }

    std::int16_t getDialogId() const { return m_dialogId; }
    FixStringT& pointId() { return m_pointId; }
    bool isDistanceMeasured() const { return m_distanceMeasured != 0; }

protected:
    std::int16_t id(int offset) const { return static_cast<std::int16_t>(m_dialogId + offset); }

private:
    void readCurrentValues();
    void readMeasuredValues(bool activating);
    void measureDistance();
    void measureAndRecord();
    void record();
    void onUserCommand(CommandC*& command);
    void search(CommandC*& command, const FixStringT& pattern, bool taken);
    void answerDone(CommandC*& command);

    PointLookupC m_lookup;
    UserCmdC m_command;
    RLIDataC* m_data;
    std::int16_t m_dialogId;
    FixStringT m_pointId;
    FixStringT m_recordedId;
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
    std::uint8_t m_recorded;
    std::uint8_t m_searchStarted;
    PointNoAdgC* m_idField;
    AngleAdgC* m_angleFields[2];
    DistanceAdgC* m_distanceFields[9];
    CoordinateAdgC* m_coordinateFields[9];
    DistanceAdgC* m_reflectorField;
    SoftkeysAdgC* m_softkeys;
};

// The first base point of the line.
class RLiBasPt1DlgC : public RLiBasPtDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5500;
    RLiBasPt1DlgC() : RLiBasPtDlgC(DIALOG_ID) {}
};

// The second base point: shows the first one's id beside it.
class RLiBasPt2DlgC : public RLiBasPtDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5550;
    static constexpr std::int16_t FIRST_POINT_FIELD = 5573;
    RLiBasPt2DlgC();
    ~RLiBasPt2DlgC() override;
    RLiBasPt2DlgC(const RLiBasPt2DlgC&) = delete;
    RLiBasPt2DlgC& operator=(const RLiBasPt2DlgC&) = delete;
    bool isUsable() const override;
    const FixStringT& firstPointId() const { return m_firstId; }

private:
    FixStringT m_firstId;
    PointNoAdgC* m_firstField;
};

// The arc's start point.
class RLiStartPtDlgC : public RLiBasPtDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11670;
    RLiStartPtDlgC() : RLiBasPtDlgC(DIALOG_ID) {}
};

// The arc's end point.
class RLiEndPtDlgC : public RLiBasPtDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11720;
    RLiEndPtDlgC() : RLiBasPtDlgC(DIALOG_ID) {}
};

// The third point of the three-point arc.
class RLiMidPtDlgC : public RLiBasPtDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 13100;
    RLiMidPtDlgC() : RLiBasPtDlgC(DIALOG_ID) {}
};

// The arc's centre.
class RefArcCntPtDlgC : public RLiBasPtDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11620;
    RefArcCntPtDlgC() : RLiBasPtDlgC(DIALOG_ID) {}
};
