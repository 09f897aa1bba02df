/*
 * Maps the radial result's two own softkeys to the dialog that follows: the next tie goes straight
 * to a second point, while changing to polygonal starts again at a first point.
 */
#include "app/programs/survey/MlnRadialResultDlgC.h"

#include "app/programs/survey/MlnCalcC.h"
#include "app/programs/survey/MlnMeasPolygonal1DlgC.h"
#include "app/programs/survey/MlnMeasRadial2DlgC.h"

MlnRadialResultDlgC::MlnRadialResultDlgC(MlnApplC* application)
    : MlnResultBaseDlgC(DIALOG_ID, application, MlnCalcC::MODE_RADIAL, NEXT_SOFTKEY, POLYGONAL_SOFTKEY)
{}

MlnRadialResultDlgC::~MlnRadialResultDlgC() = default;

void MlnRadialResultDlgC::onOwnSoftkey(std::int16_t softkey, CommandC*& command)
{
    if (softkey == NEXT_SOFTKEY)
    {
        m_calc->nextPair();
        replaceBy(new MlnMeasRadial2DlgC(m_application), command);
    }
    else if (softkey == POLYGONAL_SOFTKEY)
    {
        // The reset comes before the constructor below sets polygonal mode.
        m_calc->reset();
        replaceBy(new MlnMeasPolygonal1DlgC(m_application), command);
    }
}
