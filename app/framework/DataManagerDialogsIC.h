#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

class ApplicationC;
class DialogAdgC;
class FixStringT;

// What the data manager opens of the data transfer and of its own second
// half (the job, fixed-point and code-list lists, the format manager) while
// they are built elsewhere. Every creator answers a new dialog of the data
// manager's application, owned by the caller, or null when it does not
// provide it. Without a provider the data manager starts nothing of these:
// the transfer start pages make no application, a button or a replacement
// shows the "not available" box.
class DataManagerDialogsIC
{
public:
    virtual ~DataManagerDialogsIC() = default;

    // The shared file list's transfer page as the owner asks it (owner 0 the
    // data manager's start, 1 its device-message check); -1 without a list.
    virtual std::int32_t getTransferPage(std::int32_t owner) = 0;
    // The data manager ends: frees the file list it asked for as owner 0.
    virtual void releaseFileList(std::int32_t owner) = 0;
    // The first dialog of a transfer page (0 to 6, 11, 12).
    virtual DialogAdgC* createTransferPageDialog(ApplicationC& dataManager, std::int32_t page) = 0;
    // The backup export (14590) and restore (14750) status dialogs.
    virtual DialogAdgC* createBackupExportStatusDialog(ApplicationC& dataManager, std::int32_t flag) = 0;
    virtual DialogAdgC* createBackupRestoreStatusDialog(ApplicationC& dataManager, std::int32_t flag) = 0;
    // The export dialog with its preselection (0 none) and the import dialog.
    virtual DialogAdgC* createExportDialog(ApplicationC& dataManager, std::int32_t preselection) = 0;
    virtual DialogAdgC* createImportDialog(ApplicationC& dataManager) = 0;
    // The job list (7100), the fixed-point list (7140, with its search text),
    // the code-list list (7600) and the format manager (14770).
    virtual DialogAdgC* createJobListDialog(ApplicationC& dataManager) = 0;
    virtual DialogAdgC* createFixedPointListDialog(ApplicationC& dataManager, const FixStringT& text) = 0;
    virtual DialogAdgC* createCodeListDialog(ApplicationC& dataManager) = 0;
    virtual DialogAdgC* createFormatManagerDialog(ApplicationC& dataManager) = 0;

    DUNV_PROVIDER_SLOT(DataManagerDialogsIC)
};
