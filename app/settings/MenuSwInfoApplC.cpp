/*
 * Allocates a new dialog on each request and keeps no pointer to it.
 */
#include "app/settings/MenuSwInfoApplC.h"

#include "app/settings/MnuSWInfoDlgC.h"

MenuSwInfoApplC::MenuSwInfoApplC() = default;

MenuSwInfoApplC::~MenuSwInfoApplC() = default;

DialogAdgC* MenuSwInfoApplC::takeDialog()
{
    return new MnuSWInfoDlgC();
}
