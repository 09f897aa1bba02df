#include "app/assembly/ProviderAssemblyC.h"

#include "app/data/transfer/DAMImpBackupStsDlgC.h"
#include "app/data/transfer/DataManagerDialogsC.h"
#include "app/storage/RestoreStaging.h"
#include "app/data/files/FileManagerC.h"
#include "app/data/manager/DataManagerBoxesC.h"
#include "app/data/search/PointSearchC.h"

#include "app/adgets/EventQueueC.h"
#include "app/adgets/editors/EditingServicesC.h"
#include "app/exchange/export/ExchangeFormatsC.h"
#include "app/graphics/GraphicsServicesC.h"
#include "app/programs/traverse/traverse/TraCalcStateT.h"
#include "app/programs/traverse/traverse/TraverseC.h"
#include "app/menus/MainMenuC.h"
#include "app/menus/MenuBoxesC.h"
#include "app/online/RemoteModeC.h"
#include "app/online/RemoteOnlineC.h"
#include "app/programs/FieldProgramsC.h"
#include "app/programs/SetupServicesC.h"
#include "app/programs/TraverseTolerancesC.h"
#include "app/services/CommonServicesC.h"
#include "app/services/SystemMsgBoxesC.h"
#include "app/services/SettingsCacheC.h"
#include "app/settings/SettingsServicesC.h"

void ProviderAssemblyC::installAll()
{
    // The main object draws through the graphics services from its first
    // pass; the display context itself is opened on first use, after the
    // language (and so its fonts) is loaded.
    GraphicsServicesC::installIfEmpty();
    // Editing and the status bar's entry-mode icon.
    EditingServicesC::installIfEmpty();
    // Events put back by widgets, boxes and the status bar.
    EventQueueC::installIfEmpty();
    // The boxes the main object and waiting boxes raise for device messages.
    SystemMsgBoxesC::installIfEmpty();
    // Prism, tilt state and the shared token for the main object.
    CommonServicesC::installIfEmpty();
    // The level dialog for the compensator icon and device message 4.
    MainMenuC::installIfEmpty();
    // The menus' dialogs the common services raise.
    MenuBoxesC::installIfEmpty();
    // The field programs: the survey and its check tie.
    FieldProgramsC::installIfEmpty();
    // The underground tolerance sets the set-up panel's tolerance line opens.
    TraverseTolerancesC::installIfEmpty();
    // The traverse: its open-traverse reminder and its application.
    TraverseC::installIfEmpty();
    // The serial online interface: command lines from a computer.
    RemoteOnlineC::installIfEmpty();
    // Remote mode: PUT words and pool changes become remote requests.
    RemoteModeC::installIfEmpty();
    // The data manager's own dialogs its menu opens (the job browser).
    DataManagerDialogsC::installIfEmpty();
    // The point search the field programs' point lookup starts.
    PointSearchC::installIfEmpty();
    // The settings pages and the settings cache.
    SettingsServicesC::installIfEmpty();
    // The exchange formats: records sent to the serial interface, the active
    // code list, the code list's cut-back at start-up.
    ExchangeFormatsC::installIfEmpty();
    // The set-up applications of the program set-up panel.
    SetupServicesC::installIfEmpty();
    // The data manager's boxes that coding shows.
    DataManagerBoxesC::installIfEmpty();
    // The file manager the data manager's menu and the firmware upload start.
    FileManagerC::installIfEmpty();
    // A restore switch a power cut interrupted is completed at the start
    // (completeInterruptedRestore) or at the latest when the job storage
    // first opens, its configuration set applied by the restore's reader.
    restorestaging::installSettingsApplier(&DAMImpBackupStsDlgC::applyStagedSettings);
}

void ProviderAssemblyC::completeInterruptedRestore()
{
    restorestaging::installSettingsApplier(&DAMImpBackupStsDlgC::applyStagedSettings);
    restorestaging::recoverInterrupted();
}

void ProviderAssemblyC::removeAll()
{
    EditingServicesC::destroyInstance();
    SystemMsgBoxesC::destroyInstance();
    CommonServicesC::destroyInstance();
    MenuBoxesC::destroyInstance();
    MainMenuC::destroyInstance();
    FieldProgramsC::destroyInstance();
    TraverseTolerancesC::destroyInstance();
    TraverseC::destroyInstance();
    RemoteOnlineC::destroyInstance();
    RemoteModeC::destroyInstance();
    DataManagerDialogsC::destroyInstance();
    PointSearchC::destroyInstance();
    SettingsServicesC::destroyInstance();
    ExchangeFormatsC::destroyInstance();
    SetupServicesC::destroyInstance();
    DataManagerBoxesC::destroyInstance();
    FileManagerC::destroyInstance();
    // The traverse's computation state lives until the library goes.
    destroyTraverseCalcState();
    // The start-up record lives as long as the process.
    SettingsCacheC::destroyInstance();
    EventQueueC::destroyInstance();
    // The display context's fonts come from the language data the caller
    // frees after this.
    GraphicsServicesC::destroyInstance();
}
