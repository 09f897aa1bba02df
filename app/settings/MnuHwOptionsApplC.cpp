/*
 * Supplies the hardware information application with its dialog, a new one per call.
 */
#include "app/settings/MnuHwOptionsApplC.h"

#include "app/settings/MnuHwOptionsDlgC.h"

MnuHwOptionsApplC::MnuHwOptionsApplC() = default;

MnuHwOptionsApplC::~MnuHwOptionsApplC() = default;

DialogAdgC* MnuHwOptionsApplC::takeDialog()
{
    return new MnuHwOptionsDlgC();
}
