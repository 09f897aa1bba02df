#pragma once
#include <cstdint>

#include "app/programs/survey/MlnMeasBaseDlgC.h"

// The tie distance's second point, polygonal (dialog 4640): its id follows the first. ESC asks before the tie is given up.
class MlnMeasPolygonal2DlgC : public MlnMeasBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4640;

    explicit MlnMeasPolygonal2DlgC(MlnApplC* application);
    ~MlnMeasPolygonal2DlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
};
