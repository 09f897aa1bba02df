#pragma once
#include "app/framework/DataManagerDialogsIC.h"

// The data manager's dialogs, in the slot its menu and its
// start pages open them through: the job browser, the fixed-point list, the
// code list viewer, the format manager and the data transfer's menu, import
// source, export and save-as pages, and the backup (start page 14590).
class DataManagerDialogsC : public DataManagerDialogsIC
{
public:
    // Installs the provider unless another one is installed.
    static void installIfEmpty();
    static void destroyInstance();

    std::int32_t getTransferPage(std::int32_t owner) override;
    void releaseFileList(std::int32_t owner) override;
    DialogAdgC* createTransferPageDialog(ApplicationC& dataManager, std::int32_t page) override;
    DialogAdgC* createBackupExportStatusDialog(ApplicationC& dataManager, std::int32_t flag) override;
    DialogAdgC* createBackupRestoreStatusDialog(ApplicationC& dataManager, std::int32_t flag) override;
    DialogAdgC* createExportDialog(ApplicationC& dataManager, std::int32_t preselection) override;
    DialogAdgC* createImportDialog(ApplicationC& dataManager) override;
    DialogAdgC* createJobListDialog(ApplicationC& dataManager) override;
    DialogAdgC* createFixedPointListDialog(ApplicationC& dataManager, const FixStringT& text) override;
    DialogAdgC* createCodeListDialog(ApplicationC& dataManager) override;
    DialogAdgC* createFormatManagerDialog(ApplicationC& dataManager) override;

private:
    static DataManagerDialogsC* s_instance;
};
