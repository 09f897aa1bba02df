#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/SetupFirstApplC.h"

class DialogAdgC;
class MlnCalcC;

// The tie distance program (program 304, code 'l'): after the program
// set-up, the method (polygonal or radial), a first and a second point, each
// measured, taken from the last distance or searched in the job, and the
// tie, stored into the job. Keeps its dialog parked while another
// application (point search, EDM settings) runs above it.
class MlnApplC : public SetupFirstApplC
{
public:
    static constexpr TEXT_ID TITLE_TEXT = 291;

    MlnApplC();
    ~MlnApplC() override;
    MlnApplC(const MlnApplC&) = delete;
    MlnApplC& operator=(const MlnApplC&) = delete;

    MlnCalcC& getCalc() { return *m_calc; }
    // The found point of a finished point search into the parked dialog's
    // point (see the source); public for the tests.
    void takeFoundPoint();

protected:
    DialogAdgC* createFirstDialog() override;
    void resumeParked() override;

private:
    MlnCalcC* m_calc;
};
