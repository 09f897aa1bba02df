#pragma once
#include "app/programs/cogo/ProResultDlgC.h"

// The projection's coordinate view (dialog 22070): the foot point's
// northing and easting and the line's height there; on to the offset view
// (22076), record (22077), stake out the foot point (22078).
class ProResCoordDlgC : public ProResultDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 22070;

    ProResCoordDlgC();

protected:
    void onSoftkey(std::int16_t offset, CommandC*& command) override;
};
