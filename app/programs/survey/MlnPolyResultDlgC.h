#pragma once
#include <cstdint>

#include "app/programs/survey/MlnResultBaseDlgC.h"

// The polygonal tie's result (dialog 4730): continue the chain from the end
// point (4741) or start a radial tie (4742).
class MlnPolyResultDlgC : public MlnResultBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4730;
    static constexpr std::int16_t CONTINUE_SOFTKEY = 4741;
    static constexpr std::int16_t RADIAL_SOFTKEY = 4742;

    explicit MlnPolyResultDlgC(MlnApplC* application);
    ~MlnPolyResultDlgC() override;

    virtual void continueChain(CommandC*& command);

protected:
    void onOwnSoftkey(std::int16_t softkey, CommandC*& command) override;
};
