#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/services/PointLookupC.h"
#include "app/storage/FSRecordRefT.h"

class CoordinateAdgC;
class DistanceAdgC;
class GraphicAdgC;
class PointNoAdgC;
class RefArcGraphAdgC;
class RefLineApplC;
class RefLineGraphAdgC;
class RLIDataC;
class SoftkeysAdgC;

// What the two measuring dialogs share: a point measured (or taken from
// the job) and expressed against the current line or arc, recorded as a
// measurement and a result record. The subclasses give the ids, the
// reduction and their few differences.
class RefMeaBaseDlgC : public UserDialogAdgC
{
public:
    // The softkeys after the bar's first key: measure, record, measure and
    // record, EDM, back, search all, search, search taken, coordinates.
    enum KeyT : std::int16_t
    {
        KEY_DISTANCE = 0,
        KEY_RECORD = 1,
        KEY_MEASURE_RECORD = 2,
        KEY_EDM = 3,
        KEY_BACK = 4,
        KEY_SEARCH_ALL = 5,
        KEY_SEARCH = 6,
        KEY_SEARCH_TAKEN = 7,
        KEY_COORDINATES = 8,
    };

    ~RefMeaBaseDlgC() override;
    RefMeaBaseDlgC(const RefMeaBaseDlgC&) = delete;
    RefMeaBaseDlgC& operator=(const RefMeaBaseDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    FixStringT& pointId() { return m_pointId; }
    double getAlong() const { return m_along; }
    double getOffset() const { return m_offset; }
    double getHeightDiff() const { return m_heightDiff; }
    double getEasting() const { return m_east; }
    double getNorthing() const { return m_north; }
    bool isHeld() const { return m_held != 0; }
    bool isDistanceMeasured() const { return m_distanceMeasured != 0; }
    bool isSearchPending() const { return m_searchPending != 0; }
    PointLookupC& lookup() { return m_lookup; }
    // Loads the job point of the reference as the point search's result
    // would.
    void loadFoundPoint(const FSRecordRefT& ref);

protected:
    RefMeaBaseDlgC(std::int16_t dialogId, std::int16_t firstField, std::int16_t bar, std::int16_t firstKey,
                   RefLineApplC* program);

    // Called by the subclass's constructor once its graphic is made.
    void setGraphic(GraphicAdgC* graphic) { m_graphic = graphic; }
    void refresh(bool withAngles);

    virtual void reduce(double easting, double northing, double height) = 0;
    virtual bool clearsAlwaysWithoutDistance() const = 0;
    virtual bool accepts() const = 0;
    virtual void afterRecordMeasurement() {}
    virtual void afterStore(bool stored) = 0;
    // The fifth softkey; false leaves the command to the program.
    virtual bool onBack(CommandC*& command) = 0;
    virtual void beforeActivation() {}
    // Next free point id, reflector height, and no distance while status
    // 167 reads 0.
    void startValues();

    RLIDataC* m_data;
    RefLineApplC* m_program;
    double m_stationE;
    double m_stationN;
    double m_east;
    double m_north;
    double m_height;
    double m_along;
    double m_offset;
    double m_heightDiff;
    double m_reflector;
    std::uint8_t m_distanceMeasured;

private:
    void measure();
    void measureAndRecord();
    void record();
    void search(CommandC*& command, const FixStringT& pattern, bool taken);
    void onUserCommand(CommandC*& command);
    void readReflector();

    PointLookupC m_lookup;
    FSRecordRefT m_foundRef;
    UserCmdC m_command;
    std::int16_t m_firstKey;
    FixStringT m_pointId;
    double m_hz;
    double m_v;
    std::uint8_t m_held;
    std::uint8_t m_searchPending;
    PointNoAdgC* m_idField;
    DistanceAdgC* m_reflectorField;
    DistanceAdgC* m_valueFields[3];
    SoftkeysAdgC* m_softkeys;
    GraphicAdgC* m_graphic;
};

// Points measured against the arc: radial offset, arc length from the
// start point and height difference against the centre.
class RefArcMeaDlgC : public RefMeaBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11870;
    static constexpr std::int16_t GRAPHIC = 11876;
    static constexpr std::int16_t SOFTKEY_BAR = 11888;
    static constexpr std::int16_t FIRST_SOFTKEY = 11889;

    // Without a program the back softkey does nothing.
    explicit RefArcMeaDlgC(RefLineApplC* program = nullptr);
    ~RefArcMeaDlgC() override;
    RefArcMeaDlgC(const RefArcMeaDlgC&) = delete;
    RefArcMeaDlgC& operator=(const RefArcMeaDlgC&) = delete;

    bool isUsable() const override;
    RefArcGraphAdgC& graphic() { return *m_graph; }
    double getTotalLength() const { return m_totalLength; }

protected:
    void reduce(double easting, double northing, double height) override;
    bool clearsAlwaysWithoutDistance() const override { return false; }
    bool accepts() const override;
    void afterStore(bool stored) override;
    bool onBack(CommandC*& command) override;

private:
    double m_pointE[4];
    double m_pointN[4];
    double m_radius;
    double m_totalLength;
    std::int32_t m_kinds[3];
    CoordinateAdgC* m_eastField;
    CoordinateAdgC* m_northField;
    RefArcGraphAdgC* m_graph;
};

// Points measured against the line: offset, along and height difference
// against the line's height. Its destruction leaves the last values in
// the data object, where the stake-out can start from them.
class RLiRefMeaDlgC : public RefMeaBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5630;
    static constexpr std::int16_t GRAPHIC = 5636;
    static constexpr std::int16_t SOFTKEY_BAR = 5650;
    static constexpr std::int16_t FIRST_SOFTKEY = 5651;

    explicit RLiRefMeaDlgC(RefLineApplC* program = nullptr);
    ~RLiRefMeaDlgC() override;
    RLiRefMeaDlgC(const RLiRefMeaDlgC&) = delete;
    RLiRefMeaDlgC& operator=(const RLiRefMeaDlgC&) = delete;

    bool isUsable() const override;
    double getStationAlong() const { return m_stationAlong; }
    double getStationOffset() const { return m_stationOffset; }

protected:
    void reduce(double easting, double northing, double height) override;
    bool clearsAlwaysWithoutDistance() const override { return true; }
    bool accepts() const override;
    void afterRecordMeasurement() override;
    void afterStore(bool stored) override;
    bool onBack(CommandC*&) override { return false; }
    void beforeActivation() override;

private:
    double m_stationAlong;
    double m_stationOffset;
    double m_lineLength;
    std::int32_t m_kinds[2];
    RefLineGraphAdgC* m_graph;
};
