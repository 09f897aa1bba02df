/*
 * Supplies the data manager's dialogs through one instance installed behind the
 * DataManagerDialogsIC interface. installIfEmpty has to run before the interface can hand out this
 * factory, and destroyInstance takes it back. The job, fixed point, code list and format dialogs
 * are built only for an application that really is a DamApplC; the transfer, backup, export and
 * import requests answer null. Callers must therefore be ready for a null dialog.
 */
#include "app/data/search/DataManagerDialogsC.h"

#include "app/data/search/DamEvd11DlgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamEvd21DlgC.h"
#include "app/data/manager/DAMFormatMgrDlgC.h"
#include "app/data/manager/DamEvd41DlgC.h"

DataManagerDialogsC* DataManagerDialogsC::s_instance = nullptr;

void DataManagerDialogsC::installIfEmpty()
{
    // A factory installed earlier by someone else stays in place, and no instance is made here.
    if (DataManagerDialogsIC::instance() != nullptr)
        return;
    if (s_instance == nullptr)
        s_instance = new DataManagerDialogsC();
    DataManagerDialogsIC::install(s_instance);
}

void DataManagerDialogsC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // The interface is cleared only if it still points to this instance, so another factory is
    // left alone. Clearing comes before the delete so that the interface never holds a dangling
    // pointer.
    if (DataManagerDialogsIC::instance() == s_instance)
        DataManagerDialogsIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

// Without the transfer's file list there is no page to go back to.
std::int32_t DataManagerDialogsC::getTransferPage(std::int32_t /*owner*/)
{
    return -1;
}

void DataManagerDialogsC::releaseFileList(std::int32_t /*owner*/)
{}

DialogAdgC* DataManagerDialogsC::createTransferPageDialog(ApplicationC& /*dataManager*/, std::int32_t /*page*/)
{
    return nullptr;
}

DialogAdgC* DataManagerDialogsC::createBackupExportStatusDialog(ApplicationC& /*dataManager*/, std::int32_t /*flag*/)
{
    return nullptr;
}

DialogAdgC* DataManagerDialogsC::createBackupRestoreStatusDialog(ApplicationC& /*dataManager*/, std::int32_t /*flag*/)
{
    return nullptr;
}

DialogAdgC* DataManagerDialogsC::createExportDialog(ApplicationC& /*dataManager*/, std::int32_t /*preselection*/)
{
    return nullptr;
}

DialogAdgC* DataManagerDialogsC::createImportDialog(ApplicationC& /*dataManager*/)
{
    return nullptr;
}

DialogAdgC* DataManagerDialogsC::createJobListDialog(ApplicationC& dataManager)
{
    // The pointer form of dynamic_cast gives null for another application type, where the
    // reference form would throw. No pointer to the new dialog is kept here.
    auto* manager = dynamic_cast<DamApplC*>(&dataManager);
    return manager != nullptr ? new DamEvd11DlgC(*manager) : nullptr;
}

DialogAdgC* DataManagerDialogsC::createFixedPointListDialog(ApplicationC& dataManager, const FixStringT& text)
{
    // The cast serves only as a type check; the dialog itself receives the plain application
    // reference.
    return dynamic_cast<DamApplC*>(&dataManager) != nullptr ? new DamEvd21DlgC(dataManager, text) : nullptr;
}

// ---- the code lists and the format manager ----

DialogAdgC* DataManagerDialogsC::createCodeListDialog(ApplicationC& dataManager)
{
    return dynamic_cast<DamApplC*>(&dataManager) != nullptr ? new DamEvd41DlgC(dataManager) : nullptr;
}

DialogAdgC* DataManagerDialogsC::createFormatManagerDialog(ApplicationC& dataManager)
{
    return dynamic_cast<DamApplC*>(&dataManager) != nullptr ? new DAMFormatMgrDlgC(dataManager) : nullptr;
}
