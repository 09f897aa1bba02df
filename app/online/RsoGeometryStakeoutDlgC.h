#pragma once
#include <cstdint>

#include "app/online/RsoStakeoutDlgC.h"

// The remote stake-out by direction and horizontal distance from the
// station (10100): the design values from the temporary values 24, 34 and
// 83, the differences of the reflector to the point they give, the
// measurement, the station and the corrections.
class RsoGeometryStakeoutDlgC : public RsoStakeoutDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 10100;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 10102;
    static constexpr std::int16_t SOFTKEYS = 10126;
    static constexpr std::int16_t KEY_END = 10127;

    explicit RsoGeometryStakeoutDlgC(RemoteStakeoutApplC* application);

protected:
    bool readDesign(std::int32_t request) override;
    void recompute() override;
};
