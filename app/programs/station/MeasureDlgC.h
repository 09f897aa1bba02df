#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/services/LiteCodingDlgC.h"

class AngleAdgC;
class DistanceAdgC;
class FSMeasurementC;

// The base of the set-orientation dialogs in which the operator aims at a
// target: the live angles and the reflector height, the values of the last
// distance measurement, typing a new Hz reading or reflector height into the
// instrument, running distance measurements and filling measurement
// records. The dialog id selects the layout and is the value of the
// dialog's own user command; the code field is the coding base's (adgets
// 41 to 51).
class MeasureDlgC : public LiteCodingDlgC
{
public:
    static constexpr std::int16_t CODE_BASE = 40;
    static constexpr std::int16_t REFLECTOR_HEIGHT_FIELD = 80;
    static constexpr std::int16_t HZ_FIELD = 81;
    static constexpr std::int16_t V_FIELD = 82;
    static constexpr std::int16_t MEASURED_V_FIELD = 83;
    static constexpr std::int16_t SLOPE_DISTANCE_FIELD = 84;
    static constexpr std::int16_t HORIZONTAL_DISTANCE_FIELD = 85;
    static constexpr std::int16_t HEIGHT_DIFFERENCE_FIELD = 86;

    explicit MeasureDlgC(std::int16_t dialogId);
    ~MeasureDlgC() override;
    MeasureDlgC(const MeasureDlgC&) = delete;
    MeasureDlgC& operator=(const MeasureDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;
    virtual void refreshValues(bool withDistances);

    bool readAngles();
    bool readDistances();
    bool readConditions();
    void restartMeasurement();
    bool measureDistance(FSMeasurementC* record);
    bool refreshDistance(FSMeasurementC* record);
    bool fillMeasurement(FSMeasurementC* record);
    bool fillConditions(FSMeasurementC* record);
    bool measureAll(FSMeasurementC* record);
    void onMeasurementEvent(EventC* event, CommandC*& command);
    void onUserCommand(CommandC*& command);

    double getReflectorHeight() const { return m_reflectorHeight; }
    double getHz() const { return m_hz; }
    double getV() const { return m_v; }
    double getMeasuredV() const { return m_measuredV; }
    double getSlopeDistance() const { return m_slopeDistance; }
    double getMeasuredSlopeDistance() const { return m_measuredSlopeDistance; }
    double getMeasuredHorizontalDistance() const { return m_measuredHorizontalDistance; }
    double getMeasuredHeightDifference() const { return m_measuredHeightDifference; }
    bool areAnglesValid() const { return m_anglesValid; }
    bool isDistanceValid() const { return m_distanceValid; }
    // What the operator typed into the fields, before the commit.
    void setEnteredHz(double hz) { m_hz = hz; }
    void setEnteredReflectorHeight(double height) { m_reflectorHeight = height; }
    AngleAdgC& getHzField() const { return *m_hzField; }
    DistanceAdgC& getReflectorHeightField() const { return *m_reflectorHeightField; }
    std::int16_t getDialogId() const { return m_dialogId; }

protected:
    void invalidateDistances();

    double m_reflectorHeight;
    double m_hz;
    double m_v;
    double m_measuredV;
    double m_slopeDistance;
    double m_measuredSlopeDistance;
    double m_measuredHorizontalDistance;
    double m_measuredHeightDifference;
    bool m_anglesValid;
    bool m_distanceValid;
    bool m_hzRight;
    bool m_status179Flag;
    bool m_compensatorOn;
    bool m_status176Flag;
    double m_reflectorConstant;
    std::int16_t m_edmMode;
    std::int16_t m_prismType;
    UserCmdC m_userCommand;

private:
    void commitHz();

    std::int16_t m_dialogId;
    DistanceAdgC* m_reflectorHeightField;
    AngleAdgC* m_hzField;
    AngleAdgC* m_vField;
    AngleAdgC* m_measuredVField;
    DistanceAdgC* m_slopeField;
    DistanceAdgC* m_horizontalField;
    DistanceAdgC* m_heightDifferenceField;
};
