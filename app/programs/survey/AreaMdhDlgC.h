#pragma once
#include <cstdint>

#include "app/programs/survey/AreaMeasBaseDlgC.h"

// The area program's height points (4970 first, 4971 second): the height of
// each, measured or taken from the job, sets the volume's height difference
// (first minus second).
class AreaMdhDlgC : public AreaMeasBaseDlgC
{
public:
    static constexpr std::int16_t FIRST_DIALOG = 4970;
    static constexpr std::int16_t SECOND_DIALOG = 4971;

    AreaMdhDlgC(std::int16_t dialogId, AreaC* application);
    ~AreaMdhDlgC() override;

    bool isDone() const { return m_done; }
    double getHeight() const { return m_height; }

protected:
    // The recorded point's height into the calculation; answers 1 when valid.
    void takeRecordedPoint(CommandC*& command) override;
    void takeFoundPoint() override;
    void onEscape(CommandC*& command) override;

private:
    double m_height;
    bool m_first;
    bool m_done;
};
