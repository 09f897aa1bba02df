#pragma once
#include <cstdint>

#include "app/programs/survey/MlnMeasBaseDlgC.h"

// The tie distance's second point, radial (dialog 4700): its id follows the last end point. ESC asks before the tie is given up.
class MlnMeasRadial2DlgC : public MlnMeasBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4700;

    explicit MlnMeasRadial2DlgC(MlnApplC* application);
    ~MlnMeasRadial2DlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
};
