/*
 * Binds the shared survey dialog to id 2600, adding no behaviour.
 */
#include "app/programs/survey/TacDlgC.h"

TacDlgC::TacDlgC(ApplicationC* application) : TacBaseDlgC(DIALOG_ID, application)
{}

TacDlgC::~TacDlgC() = default;

bool TacDlgC::isUsable() const
{
    return TacBaseDlgC::isUsable();
}
