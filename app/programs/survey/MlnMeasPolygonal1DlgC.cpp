/*
 * Builds the first-point dialog of a polygonal tie and switches the calculation, if present, to
 * polygonal mode.
 */
#include "app/programs/survey/MlnMeasPolygonal1DlgC.h"

#include "app/programs/survey/MlnCalcC.h"

MlnMeasPolygonal1DlgC::MlnMeasPolygonal1DlgC(MlnApplC* application) : MlnMeasBaseDlgC(DIALOG_ID, application)
{
    if (m_calc != nullptr)
        m_calc->setMode(MlnCalcC::MODE_POLYGONAL);
}

MlnMeasPolygonal1DlgC::~MlnMeasPolygonal1DlgC() = default;
