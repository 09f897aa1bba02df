/*
 * Supplies the data manager's dialogs to callers that know only the DataManagerDialogsIC
 * interface. installIfEmpty puts one shared object into the interface's slot, and destroyInstance
 * takes it out again. A create call first checks that the application handed over really is a
 * DamApplC, then returns a new dialog, or null when the check fails or the page is unknown. No
 * pointer to a created dialog is kept here, so its ownership goes to the caller.
 */
#include "app/data/transfer/DataManagerDialogsC.h"

#include "app/data/manager/DamEvd11DlgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DAMFormatMgrDlgC.h"
#include "app/data/manager/DamEvd21DlgC.h"
#include "app/data/manager/DamEvd41DlgC.h"
#include "app/data/files/FileListC.h"
#include "app/data/transfer/DAMDataTransferDlgC.h"
#include "app/data/transfer/DAMExportDataDlgC.h"
#include "app/data/transfer/DAMImportDataDlgC.h"
#include "app/data/transfer/DAMImpBackupStsDlgC.h"
#include "app/data/transfer/DAMImpCfgStsDlgC.h"
#include "app/data/transfer/DamDefNameDlgC.h"
#include "app/data/transfer/DamExpBkupStsDlgC.h"
#include "app/data/transfer/DamSaveJobDlgC.h"
#include "app/data/transfer/DamExpFrtStsDlgC.h"
#include "app/data/transfer/DamExpRdStatusDlgC.h"
#include "app/framework/DevFacade.h"

// The object made by this class, kept apart from the interface's slot so that destroyInstance can
// tell its own provider from another one.
DataManagerDialogsC* DataManagerDialogsC::s_instance = nullptr;

// Safe to repeat: a filled slot is left alone, whoever filled it. If the slot was emptied while
// the own object still exists, that object is installed again instead of a second one being made.
void DataManagerDialogsC::installIfEmpty()
{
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
    // The slot is emptied before the delete, else it would keep pointing to a destroyed object. A
    // different provider installed in the meantime stays.
    if (DataManagerDialogsIC::instance() == s_instance)
        DataManagerDialogsIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

// ---- the data transfer's pages ---------------------------------------------

namespace
{
// The numbers are the page values createTransferPageDialog receives, so they must agree with what
// its callers pass. The range has a gap: 7 to 10 have no page here and end in the default branch
// with null.
enum TransferPageT : std::int32_t
{
    TRANSFER_PAGE_MENU = 0,
    TRANSFER_PAGE_IMPORT = 1,
    TRANSFER_PAGE_TARGET_NAME = 2,
    TRANSFER_PAGE_EXPORT = 3,
    TRANSFER_PAGE_SAVE_AS = 4,
    TRANSFER_PAGE_CONFIG_IMPORT = 5,
    TRANSFER_PAGE_RESTORE = 6,
    TRANSFER_PAGE_ALL_ROADS = 11,
    TRANSFER_PAGE_ALL_FORMATS = 12,
};
} // namespace

// The file manager's last result in the shared list; -1 without a list.
std::int32_t DataManagerDialogsC::getTransferPage(std::int32_t /*owner*/)
{
    // The answer -1 matches no page number, so passing it on to createTransferPageDialog gives
    // null and not the menu, which is page 0.
    const FileListC* list = FileListC::existing();
    return list != nullptr ? list->getTransferPage() : -1;
}

// The export status dialogs end the data manager with exports still sent to
// the internal memory when the operator is done: the next file manager
// browses the stick again.
void DataManagerDialogsC::releaseFileList(std::int32_t owner)
{
    // Any other owner leaves the export target as it is.
    if (owner == FileListC::OWNER_DATA_MANAGER)
        devSetExpInternal(false);
}

// Turns a page number into a new dialog. Callers must be ready for null, which stands for a wrong
// application as well as for an unknown page.
DialogAdgC* DataManagerDialogsC::createTransferPageDialog(ApplicationC& dataManager, std::int32_t page)
{
    // Casting the address gives null on a mismatch, where casting the reference would throw. The
    // test stands before the switch so that pages which don't take the manager are refused for a
    // wrong application too.
    auto* manager = dynamic_cast<DamApplC*>(&dataManager);
    if (manager == nullptr)
        return nullptr;
    switch (page)
    {
    case TRANSFER_PAGE_MENU:
        return new DAMDataTransferDlgC();
    case TRANSFER_PAGE_IMPORT:
        return new DAMImportDataDlgC();
    case TRANSFER_PAGE_TARGET_NAME:
        return new DamDefNameDlgC();
    case TRANSFER_PAGE_EXPORT:
        return new DAMExportDataDlgC(false);
    case TRANSFER_PAGE_SAVE_AS:
        return new DamSaveJobDlgC(*manager);
    case TRANSFER_PAGE_CONFIG_IMPORT:
        return new DAMImpCfgStsDlgC();
    case TRANSFER_PAGE_RESTORE:
        // Passing false gives the same dialog as createBackupRestoreStatusDialog with flag 0.
        return new DAMImpBackupStsDlgC(false);
    case TRANSFER_PAGE_ALL_ROADS:
        return new DamExpRdStatusDlgC(*manager, true, u"GSI", nullptr);
    case TRANSFER_PAGE_ALL_FORMATS:
        return new DamExpFrtStsDlgC(*manager, true, nullptr, nullptr);
    default:
        return nullptr;
    }
}

// The backup; flag 1 the one the system asked for (no done box).
DialogAdgC* DataManagerDialogsC::createBackupExportStatusDialog(ApplicationC& dataManager, std::int32_t flag)
{
    auto* manager = dynamic_cast<DamApplC*>(&dataManager);
    // Any flag other than 0 counts as set, not just 1.
    return manager != nullptr ? new DamExpBkupStsDlgC(*manager, flag != 0) : nullptr;
}

DialogAdgC* DataManagerDialogsC::createBackupRestoreStatusDialog(ApplicationC& dataManager, std::int32_t flag)
{
    // The cast serves purely as a type check here; the dialog itself doesn't receive the
    // application.
    return dynamic_cast<DamApplC*>(&dataManager) != nullptr ? new DAMImpBackupStsDlgC(flag != 0) : nullptr;
}

// The export dialog on the name handed over (the job just exported).
DialogAdgC* DataManagerDialogsC::createExportDialog(ApplicationC& dataManager, std::int32_t /*preselection*/)
{
    // The preselection is ignored, so the result is the same dialog as for page 3.
    return dynamic_cast<DamApplC*>(&dataManager) != nullptr ? new DAMExportDataDlgC(false) : nullptr;
}

DialogAdgC* DataManagerDialogsC::createImportDialog(ApplicationC& dataManager)
{
    return dynamic_cast<DamApplC*>(&dataManager) != nullptr ? new DAMImportDataDlgC() : nullptr;
}
// ---- end of the data transfer's pages ------------------------------------------

DialogAdgC* DataManagerDialogsC::createJobListDialog(ApplicationC& dataManager)
{
    auto* manager = dynamic_cast<DamApplC*>(&dataManager);
    return manager != nullptr ? new DamEvd11DlgC(*manager) : nullptr;
}

DialogAdgC* DataManagerDialogsC::createFixedPointListDialog(ApplicationC& dataManager, const FixStringT& text)
{
    // The dialog takes the general application reference; the cast merely guards against an
    // application that is not the data manager.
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
