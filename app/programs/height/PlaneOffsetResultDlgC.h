#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"

class ChineseOffsetMeasureApplC;
class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class ReflectorPositionAdgC;
class SoftkeysAdgC;

// The plane method's result (dialog 11405): the foot of the perpendicular,
// the offset distance and a plan of the plane's triangle with the foot,
// drawn in the two coordinates the plane shows best; stored under the id
// the operator gives.
class PlaneOffsetResultDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11405;
    static constexpr std::int16_t RESULT_ID = 11406;
    static constexpr std::int16_t EASTING = 11407;
    static constexpr std::int16_t NORTHING = 11408;
    static constexpr std::int16_t HEIGHT = 11409;
    static constexpr std::int16_t DISTANCE = 11410;
    static constexpr std::int16_t SOFTKEY_BAR = 11411;
    static constexpr std::int16_t KEY_STORE = 11413;
    static constexpr std::int16_t GRAPHIC = 11414;
    static constexpr std::int32_t VALUE_BACK_TO_INPUT = 10;

    // The coordinates the plan shows.
    enum PlanAxesT : std::int32_t
    {
        AXES_EASTING_HEIGHT = 0,
        AXES_NORTHING_HEIGHT = 1,
        AXES_EASTING_NORTHING = 2,
    };

    explicit PlaneOffsetResultDlgC(ChineseOffsetMeasureApplC* application);
    ~PlaneOffsetResultDlgC() override;
    PlaneOffsetResultDlgC(const PlaneOffsetResultDlgC&) = delete;
    PlaneOffsetResultDlgC& operator=(const PlaneOffsetResultDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // The plan filled from the plane data.
    void fillGraphic();
    PlanAxesT getPlanAxes() const { return m_axes; }
    const ReflectorPositionAdgC& getGraphic() const { return *m_graphic; }
    bool isStored() const { return m_stored != 0; }
    FixStringT& getResultId();

private:
    void store(CommandC*& command);

    ChineseOffsetMeasureApplC* m_app;
    UserDlgCmdC m_command;
    double m_values[4];
    PointNoAdgC* m_resultField;
    CoordinateAdgC* m_coordinateFields[3];
    DistanceAdgC* m_distanceField;
    ReflectorPositionAdgC* m_graphic;
    SoftkeysAdgC* m_softkeys;
    PlanAxesT m_axes;
    std::uint8_t m_stored;
};
