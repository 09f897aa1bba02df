#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/MeasPointBaseDlgC.h"

class ChineseOffsetMeasureApplC;

// The measurement of one point of the plane method (dialog 11048), opened
// over the input dialog for the point selected there and closed by itself
// once the measured point is taken.
class PlaneOffsetMeaDlgC : public MeasPointBaseDlgC
{
public:
    static constexpr std::int16_t KEY_MEASURE_RECORD = 11064;
    static constexpr std::int16_t KEY_EDM = 11065;
    static constexpr std::int16_t KEY_TAKE = 11066;
    static constexpr std::int16_t KEY_MEASURE = 11067;
    static constexpr std::int16_t KEY_RECORD = 11068;
    static constexpr unsigned short TITLE_TEXT = 10431;
    // The EDM settings are opened for the cylinder offset's program code.
    static constexpr std::uint8_t EDM_PROGRAM_CODE = 90;

    explicit PlaneOffsetMeaDlgC(ChineseOffsetMeasureApplC* application);
    ~PlaneOffsetMeaDlgC() override;
    PlaneOffsetMeaDlgC(const PlaneOffsetMeaDlgC&) = delete;
    PlaneOffsetMeaDlgC& operator=(const PlaneOffsetMeaDlgC&) = delete;

    void activate() override;

    // Angles and, with a distance measured, the relation-22 plan position.
    void refreshLive();
    // With a distance measured, its relation-23 values.
    void refreshMeasured();

    double getHorizontalDistance() const { return m_reading.distance[0]; }
    double getMeasuredEasting() const { return m_reading.measured[0]; }
    double getMeasuredNorthing() const { return m_reading.measured[1]; }
    bool isDistanceMeasured() const { return m_distanceMeasured != 0; }

private:
    // Softkey 11067 and key 25.
    void measure(CommandC*& command) override;
    // Softkey 11064 and key 26.
    void measureRecordTake(CommandC*& command) override;
    // Softkey 11066: without a distance measured here nothing is taken.
    void take(CommandC*& command) override;
    // Softkey 11068: without a distance nothing is recorded or taken.
    void recordTake(CommandC*& command) override;
    // Escape: the input dialog keeps its focus.
    void markNothingTaken() override;
    // The measured target into the selected point: closes the dialog, or a
    // no-operation when it lacked a coordinate.
    void takeAndClose(CommandC*& command);

    ChineseOffsetMeasureApplC* m_app;
    std::uint8_t m_distanceMeasured;
};
