#pragma once
#include <cstdint>

#include "app/programs/survey/MlnMeasBaseDlgC.h"

// The tie distance's first point, radial: the common start of the ties (dialog 4670).
class MlnMeasRadial1DlgC : public MlnMeasBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4670;

    explicit MlnMeasRadial1DlgC(MlnApplC* application);
    ~MlnMeasRadial1DlgC() override;
};
