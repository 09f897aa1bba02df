/*
 * Lets the ESC question see each event first; the shared measuring logic handles it only when that
 * declines.
 */
#include "app/programs/survey/MlnMeasPolygonal2DlgC.h"

MlnMeasPolygonal2DlgC::MlnMeasPolygonal2DlgC(MlnApplC* application) : MlnMeasBaseDlgC(DIALOG_ID, application)
{}

MlnMeasPolygonal2DlgC::~MlnMeasPolygonal2DlgC() = default;

void MlnMeasPolygonal2DlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (!keepTieOnEscape(event, command))
        MlnMeasBaseDlgC::handleEvent(event, command);
}
