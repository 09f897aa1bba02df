#pragma once
#include <cstdint>

#include "app/online/RsoStakeoutDlgC.h"

// The remote stake-out by coordinates (10050): the design point from the
// temporary values 81, 82 and 83, the differences of the reflector to it,
// the measurement, the station and the corrections.
class RsoCoordinateStakeoutDlgC : public RsoStakeoutDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 10050;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 10052;
    static constexpr std::int16_t SOFTKEYS = 10081;
    static constexpr std::int16_t KEY_END = 10082;

    explicit RsoCoordinateStakeoutDlgC(RemoteStakeoutApplC* application);

protected:
    bool readDesign(std::int32_t request) override;
    void recompute() override;
};
