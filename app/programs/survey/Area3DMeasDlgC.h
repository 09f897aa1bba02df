#pragma once
#include <cstdint>

#include "app/framework/CoordPointC.h"
#include "app/framework/FixStringT.h"
#include "app/programs/survey/AreaMeasBaseDlgC.h"

class StringAdgC;

// The area program's reference plane (4972): three points, measured or
// taken from the job, with the counter "n/3".
class Area3DMeasDlgC : public AreaMeasBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4972;
    static constexpr std::int16_t COUNTER_TEXT = 4973;

    explicit Area3DMeasDlgC(AreaC* application);
    ~Area3DMeasDlgC() override;

    void activate() override;
    const CoordPointC& getPoint() const { return m_point; }
    const FixStringT& getCounterText() const { return m_counter; }

protected:
    // Adds the recorded point to the plane; answers 1 when valid.
    void takeRecordedPoint(CommandC*& command) override;
    void takeFoundPoint() override;
    void onEscape(CommandC*& command) override;
    std::int32_t searchFilter() const override { return 0; }

private:
    void writeCounter();

    CoordPointC m_point;
    FixStringT m_counter;
    StringAdgC* m_counterField;
};
