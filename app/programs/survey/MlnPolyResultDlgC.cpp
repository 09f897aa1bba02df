/*
 * Turns the two own softkeys of the polygonal result into the next measuring dialog: continuing
 * moves the calculation on to the next pair, while a radial tie starts from a reset one.
 */
#include "app/programs/survey/MlnPolyResultDlgC.h"

#include "app/programs/survey/MlnCalcC.h"
#include "app/programs/survey/MlnMeasPolygonal2DlgC.h"
#include "app/programs/survey/MlnMeasRadial1DlgC.h"

MlnPolyResultDlgC::MlnPolyResultDlgC(MlnApplC* application)
    : MlnResultBaseDlgC(DIALOG_ID, application, MlnCalcC::MODE_POLYGONAL, CONTINUE_SOFTKEY, RADIAL_SOFTKEY)
{}

MlnPolyResultDlgC::~MlnPolyResultDlgC() = default;

void MlnPolyResultDlgC::continueChain(CommandC*& command)
{
    // m_calc must be set here; the softkey path checks it in filterCommand.
    m_calc->nextPair();
    replaceBy(new MlnMeasPolygonal2DlgC(m_application), command);
}

void MlnPolyResultDlgC::onOwnSoftkey(std::int16_t softkey, CommandC*& command)
{
    if (softkey == CONTINUE_SOFTKEY)
    {
        continueChain(command);
    }
    else if (softkey == RADIAL_SOFTKEY)
    {
        m_calc->reset();
        replaceBy(new MlnMeasRadial1DlgC(m_application), command);
    }
}
