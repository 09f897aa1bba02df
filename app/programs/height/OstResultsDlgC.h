#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class CoordinateAdgC;
class DistanceAdgC;
class OffsetMeasureApplC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The cylinder offset's results (15780): the centre and radius of the last
// computation under the job's next free point id; storing records the
// centre as a target point of the program (90), then ends the program or
// goes back to a new measurement.
class OstResultsDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 15780;
    static constexpr std::int16_t POINT_ID = 15781;
    static constexpr std::int16_t CODE = 15782;
    static constexpr std::int16_t EASTING = 15783;
    static constexpr std::int16_t NORTHING = 15784;
    static constexpr std::int16_t HEIGHT = 15785;
    static constexpr std::int16_t RADIUS = 15786;
    static constexpr std::int16_t SOFTKEYS = 15787;
    static constexpr std::int16_t KEY_STORE_END = 15788;
    static constexpr std::int16_t KEY_STORE_NEXT = 15789;
    static constexpr std::uint8_t PROGRAM_CODE = 90;

    explicit OstResultsDlgC(OffsetMeasureApplC* application);
    ~OstResultsDlgC() override;
    OstResultsDlgC(const OstResultsDlgC&) = delete;
    OstResultsDlgC& operator=(const OstResultsDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override;

    // Stores the shown centre; true when it was stored. Without a centre
    // nothing is stored (its box); a failed store shows the memory box.
    bool storeResult();

    const FixStringT& getPointId() const { return m_pointId; }
    double getEasting() const { return m_easting; }
    double getNorthing() const { return m_northing; }
    double getHeight() const { return m_height; }
    double getRadius() const { return m_radius; }

private:
    OffsetMeasureApplC* m_app;
    FixStringT m_pointId;
    FixStringT m_code;
    double m_easting;
    double m_northing;
    double m_height;
    double m_radius;
    UserCmdC m_command;
    PointNoAdgC* m_pointIdField;
    StringAdgC* m_codeField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_northingField;
    CoordinateAdgC* m_heightField;
    DistanceAdgC* m_radiusField;
    SoftkeysAdgC* m_softkeys;
};
