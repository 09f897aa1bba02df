#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"

// The check tie: the tie between the last two survey points kept in the
// temporary pool (CheckTie.h): bearing, plain and reduced horizontal
// distance, slope distance, coordinate differences and grade. Shows its
// data dialog, or a box that ends it when it closes.
class CheckTieApplC : public UserApplicationC
{
public:
    // Results, INVALID_DOUBLE until computed.
    enum ResultT
    {
        DELTA_EASTING,
        DELTA_NORTHING,
        DELTA_HEIGHT,
        BEARING,
        HORIZONTAL_DISTANCE,
        REDUCED_DISTANCE,
        SLOPE_DISTANCE,
        RESULTS
    };

    explicit CheckTieApplC(std::uint8_t programCode);
    ~CheckTieApplC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;

    // Reads both points and computes the tie; false when a read failed or a
    // horizontal coordinate is missing.
    bool computeTie();
    // computeTie, then whether the two points differ (in a value or an id).
    bool hasDistinctPoints();

    double* result(ResultT which) { return &m_results[which]; }
    double* grade() { return &m_grade; }
    FixStringT* newestId() { return &m_newestId; }
    FixStringT* previousId() { return &m_previousId; }
    std::uint8_t getProgramCode() const { return m_programCode; }

private:
    void onDialogCommand(CommandC*& command);

    double m_results[RESULTS];
    FixStringT m_newestId;
    FixStringT m_previousId;
    double m_grade;
    std::uint8_t m_programCode;
};
