/*
 * Runs a menu with two choices, export and import, each reachable by a button and by a softkey.
 * All four send the same user command, and filterCommand() works out from its target which dialog
 * to open. activate() loads the icons and blocks import on devices with the matching property. The
 * widget state is kept outside the object: deactivate() saves it, and the first activation of a
 * later menu restores it.
 */
#include "app/data/transfer/DAMDataTransferDlgC.h"

#include "app/adgets/ButtonAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/data/transfer/DAMExportDataDlgC.h"
#include "app/data/transfer/DAMImportDataDlgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/graphics/StateWidgetSupport.h"
#include "app/menus/MenuSupport.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSStorageC.h"

namespace
{
// The widget state of the last menu deactivated; empty until then.
DialogWdgMementoC g_transferMenuState;

// Wraps the dialog in a command with the open operation; the dialog is shown when that command is
// carried out, not here.
CommandC* transferMenuPush(DialogAdgC* dialog)
{
    auto* command = new DlgCmdC();
    command->setOperation(dialog, DLG_OP_OPEN);
    return command;
}
} // namespace

// Hands out the one state shared by all instances, so a change through this reference affects the
// next menu that restores it.
DialogWdgMementoC& DAMDataTransferDlgC::savedState()
{
    return g_transferMenuState;
}

// The icons start as null and are fetched by loadIcons() on activation, so building the menu does
// not touch the bitmap store.
DAMDataTransferDlgC::DAMDataTransferDlgC()
    : TransferDialogC(DIALOG_ID), m_command(CMD_KIND_USER, 0), m_exportButton(new ButtonAdgC(EXPORT_BUTTON, &m_command)),
      m_importButton(new ButtonAdgC(IMPORT_BUTTON, &m_command)), m_softkeys(new SoftkeysAdgC(SOFTKEYS)),
      m_exportIcon(nullptr), m_importIcon(nullptr), m_firstActivation(true)
{
    m_softkeys->addSoftkey(SOFTKEY_EXPORT, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_IMPORT, &m_command);
}

DAMDataTransferDlgC::~DAMDataTransferDlgC()
{
    hide();
    BitmapStoreC* store = BitmapStoreC::getInstance();
    // The icons were obtained from the store, so they are removed there by id and not deleted
    // here. The pointers are cleared because they are no longer valid after that.
    store->remove(EXPORT_BITMAP);
    store->remove(IMPORT_BITMAP);
    m_exportIcon = nullptr;
    m_importIcon = nullptr;
    delete m_softkeys;
    delete m_importButton;
    delete m_exportButton;
}

void DAMDataTransferDlgC::loadIcons()
{
    // Both icons are kept between activations. If one is missing, the next activation tries again.
    if (m_exportIcon != nullptr && m_importIcon != nullptr)
        return;
    BitmapStoreC* store = BitmapStoreC::getInstance();
    const bool colour = devHasColourDisplay();
    char path[261];
    // A path that cannot be formatted is not added; the lookup below still runs for that icon.
    if (stw::formatPath(path, sizeof path, devGetBitmapPath(),
                        colour ? "%sIconTransferExport.bmp" : "%sIconTransferExport_bw.bmp"))
        store->add(EXPORT_BITMAP, path);
    if (stw::formatPath(path, sizeof path, devGetBitmapPath(),
                        colour ? "%sIconTransferImport.bmp" : "%sIconTransferImport_bw.bmp"))
        store->add(IMPORT_BITMAP, path);
    if (m_importIcon == nullptr)
        m_importIcon = store->find(IMPORT_BITMAP);
    if (m_exportIcon == nullptr)
        m_exportIcon = store->find(EXPORT_BITMAP);
}

void DAMDataTransferDlgC::activate()
{
    loadIcons();
    m_importButton->setBitmap(m_importIcon);
    m_exportButton->setBitmap(m_exportIcon);
    const bool noImport = devHasProperty(static_cast<CSV::SensorTypePropertyT>(PROPERTY_NO_IMPORT));
    // Button and softkey get the same state, so import cannot stay open through one of them.
    m_importButton->setEditState(this, noImport ? 2 : 0);
    m_softkeys->setSoftkeyState(SOFTKEY_IMPORT, noImport ? 2 : 0);
    UserDialogAdgC::activate();
    // Restored once per object and after the base activation. Later activations of the same object
    // leave the widget state alone.
    if (m_firstActivation)
    {
        m_firstActivation = false;
        restoreDialogState(*this, g_transferMenuState);
    }
}

void DAMDataTransferDlgC::deactivate()
{
    // The state is saved before the base class deactivates the dialog.
    saveDialogState(*this, g_transferMenuState);
    UserDialogAdgC::deactivate();
}

CommandC* DAMDataTransferDlgC::openExport()
{
    return transferMenuPush(new DAMExportDataDlgC(true));
}

CommandC* DAMDataTransferDlgC::openImport()
{
    FSStorageC* storage = FSStorageC::getInstance();
    // Full memory is reported before an import dialog is created. The message box runs to its end
    // here, and the null result means that nothing opens. Without a storage object the check is
    // skipped.
    if (storage != nullptr && storage->checkMemoryFull(nullptr))
    {
        IntMemoryFullDlgC box;
        box.run();
        return nullptr;
    }
    return transferMenuPush(new DAMImportDataDlgC());
}

// Going back ends the application, where the choices above open a dialog.
CommandC* DAMDataTransferDlgC::backAction()
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}

void DAMDataTransferDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* target = command->getTarget();
    // Stays 0 for an unknown target, which matches neither choice and ends in the last branch
    // below.
    std::int16_t id = 0;
    if (target == m_softkeys)
        id = m_softkeys->getPressedSoftkey();
    else if (target == m_exportButton)
        id = EXPORT_BUTTON;
    else if (target == m_importButton)
        id = IMPORT_BUTTON;
    if (id == EXPORT_BUTTON || id == SOFTKEY_EXPORT)
        replace(command, openExport());
    else if (id == IMPORT_BUTTON || id == SOFTKEY_IMPORT)
        replace(command, devHasProperty(static_cast<CSV::SensorTypePropertyT>(PROPERTY_NO_IMPORT)) ? nullptr
                                                                                                   : openImport());
    else
        replace(command, nullptr);
}

bool DAMDataTransferDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_exportButton->isUsable() && m_importButton->isUsable();
}
