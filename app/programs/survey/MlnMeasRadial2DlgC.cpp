/*
 * Offers each event to the ESC question first, so a kept tie never reaches the base handling.
 */
#include "app/programs/survey/MlnMeasRadial2DlgC.h"

MlnMeasRadial2DlgC::MlnMeasRadial2DlgC(MlnApplC* application) : MlnMeasBaseDlgC(DIALOG_ID, application)
{}

MlnMeasRadial2DlgC::~MlnMeasRadial2DlgC() = default;

void MlnMeasRadial2DlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (!keepTieOnEscape(event, command))
        MlnMeasBaseDlgC::handleEvent(event, command);
}
