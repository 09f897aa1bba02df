#include "app/data/manager/DamImportHandOver.h"

#include "app/data/manager/DamApplC.h"
#include "app/framework/DataManagerDialogsIC.h"

namespace
{
const int HANDOVER_TARGET_NAME_PAGE = 2;
} // namespace

DialogAdgC* createAsciiImportStatusDialog(DamApplC& /*application*/, const char* /*jobName*/, bool /*append*/)
{
    // The import status dialogs come with the file imports.
    return nullptr;
}

DialogAdgC* createDxfImportStatusDialog(DamApplC& /*application*/, const DxfImportC& /*options*/, bool /*append*/)
{
    return nullptr;
}

DialogAdgC* createImportTargetNameDialog(DamApplC& application)
{
    DataManagerDialogsIC* dialogs = DataManagerDialogsIC::instance();
    return dialogs != nullptr ? dialogs->createTransferPageDialog(application, HANDOVER_TARGET_NAME_PAGE) : nullptr;
}
