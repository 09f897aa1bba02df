#pragma once
#include <cstdint>

#include "app/programs/survey/MlnResultBaseDlgC.h"

// The radial tie's result (dialog 4750): the next tie from the same start
// point (4761) or a polygonal tie (4762).
class MlnRadialResultDlgC : public MlnResultBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4750;
    static constexpr std::int16_t NEXT_SOFTKEY = 4761;
    static constexpr std::int16_t POLYGONAL_SOFTKEY = 4762;

    explicit MlnRadialResultDlgC(MlnApplC* application);
    ~MlnRadialResultDlgC() override;

protected:
    void onOwnSoftkey(std::int16_t softkey, CommandC*& command) override;
};
