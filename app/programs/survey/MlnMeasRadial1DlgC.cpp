/*
 * Builds the radial first-point dialog and, when a calculation exists, sets it to radial mode.
 */
#include "app/programs/survey/MlnMeasRadial1DlgC.h"

#include "app/programs/survey/MlnCalcC.h"

MlnMeasRadial1DlgC::MlnMeasRadial1DlgC(MlnApplC* application) : MlnMeasBaseDlgC(DIALOG_ID, application)
{
    if (m_calc != nullptr)
        m_calc->setMode(MlnCalcC::MODE_RADIAL);
}

MlnMeasRadial1DlgC::~MlnMeasRadial1DlgC() = default;
