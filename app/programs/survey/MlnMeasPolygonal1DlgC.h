#pragma once
#include <cstdint>

#include "app/programs/survey/MlnMeasBaseDlgC.h"

// The tie distance's first point, polygonal (dialog 4610).
class MlnMeasPolygonal1DlgC : public MlnMeasBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4610;

    explicit MlnMeasPolygonal1DlgC(MlnApplC* application);
    ~MlnMeasPolygonal1DlgC() override;
};
