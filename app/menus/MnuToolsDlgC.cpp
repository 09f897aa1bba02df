#include "app/menus/MnuToolsDlgC.h"

#include <cstdio>

#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/graphics/StateWidgetSupport.h"
#include "app/menus/MenuSupport.h"
#include "app/menus/QuickFunctions.h"
#include "app/menus/MenuToolsApplC.h"
#include "app/menus/MnuSeqDlgC.h"
#include "app/settings/StartupPin.h"

namespace
{
DialogWdgMementoC g_mnuToolsSavedState;

struct MnuToolsIconT
{
    std::int16_t item;
    BITMAP_ID id;
    const char* name;
};

const MnuToolsIconT MNUTOOLS_ICONS[MnuToolsDlgC::ITEMS] = {
    {MnuToolsDlgC::CALIBRATION_ITEM, 7, "IconToolsAdjust"}, {MnuToolsDlgC::STARTUP_ITEM, 8, "IconToolsStartup"},
    {MnuToolsDlgC::SYSINFO_ITEM, 9, "IconToolsSysInfo"},    {MnuToolsDlgC::PIN_ITEM, 11, "IconToolsPin"},
    {MnuToolsDlgC::UPLOAD_ITEM, 12, "IconToolsLoadFw"},     {MnuToolsDlgC::TOLERANCE_PIN_ITEM, 13, "IconToolsMiningPin"},
};
} // namespace

void MnuToolsDlgC::resetSavedState()
{
    g_mnuToolsSavedState.invalidate();
}

MnuToolsDlgC::MnuToolsDlgC()
    : UserDialogAdgC(DIALOG_ID),
      m_command(CMD_KIND_USER, 0),
      m_buttons{{CALIBRATION_ITEM, &m_command}, {STARTUP_ITEM, &m_command}, {SYSINFO_ITEM, &m_command},
                {PIN_ITEM, &m_command},         {UPLOAD_ITEM, &m_command},  {TOLERANCE_PIN_ITEM, &m_command}},
      m_currentItem(CALIBRATION_ITEM),
      m_lastItem(CALIBRATION_ITEM),
      m_application(nullptr),
      m_firstActivation(true)
{
    if (QuillIC* quill = QuillIC::instance())
        m_application = dynamic_cast<MenuToolsApplC*>(quill->getTopApplication());
    BitmapStoreC* store = BitmapStoreC::getInstance();
    for (const MnuToolsIconT& icon : MNUTOOLS_ICONS)
    {
        char format[96];
        std::snprintf(format, sizeof format, "%%s%s.bmp", icon.name);
        char path[261];
        if (stw::formatDisplayPath(path, sizeof path, devGetBitmapPath(), format))
            store->add(icon.id, path);
    }
}

MnuToolsDlgC::~MnuToolsDlgC()
{
    BitmapStoreC* store = BitmapStoreC::getInstance();
    for (const MnuToolsIconT& icon : MNUTOOLS_ICONS)
        store->remove(icon.id);
}

std::int16_t MnuToolsDlgC::moveItem(std::int16_t item, std::int32_t keyCode, std::int16_t last)
{
    switch (keyCode)
    {
    case KEY_UP:
        return item > SYSINFO_ITEM ? CALIBRATION_ITEM : item;
    case KEY_DOWN:
        return item < 1174 ? UPLOAD_ITEM : item;
    case KEY_LEFT:
        if (item == CALIBRATION_ITEM)
            return last;
        if (item > SYSINFO_ITEM)
            return SYSINFO_ITEM;
        return static_cast<std::int16_t>(item - 1);
    case KEY_RIGHT:
        if (item == last)
            return CALIBRATION_ITEM;
        if (item == SYSINFO_ITEM)
            return UPLOAD_ITEM;
        return static_cast<std::int16_t>(item + 1);
    default:
        return item;
    }
}

bool MnuToolsDlgC::onSecondPage() const
{
    const auto* widget = dynamic_cast<const DialogWdgC*>(getWidget());
    return widget != nullptr && widget->getCurrentPageIndex() == 1;
}

void MnuToolsDlgC::focusCurrent()
{
    focusAdgetOf(*this, onSecondPage() ? TOLERANCE_PIN_ITEM : m_currentItem);
}

void MnuToolsDlgC::activate()
{
    UserDialogAdgC::activate();
    auto* widget = dynamic_cast<DialogWdgC*>(getWidget());
    if (m_firstActivation)
    {
        m_firstActivation = false;
        if (widget != nullptr && g_mnuToolsSavedState.isValid())
            widget->restoreState(g_mnuToolsSavedState);
    }
    BitmapStoreC* store = BitmapStoreC::getInstance();
    for (int i = 0; i < ITEMS; ++i)
        m_buttons[i].setBitmap(store->find(MNUTOOLS_ICONS[i].id));
    // The firmware upload is offered.
    m_lastItem = UPLOAD_ITEM;
    focusCurrent();
}

void MnuToolsDlgC::deactivate()
{
    if (auto* widget = dynamic_cast<DialogWdgC*>(getWidget()))
    {
        DialogWdgMementoIC* state = widget->saveState();
        if (const auto* saved = dynamic_cast<const DialogWdgMementoC*>(state))
            g_mnuToolsSavedState = *saved;
        delete state;
    }
    UserDialogAdgC::deactivate();
}

void MnuToolsDlgC::onUpdate()
{
    UserDialogAdgC::onUpdate();
    DialogWidgetIC* widget = getDialogWidget();
    for (const ButtonAdgC& button : m_buttons)
        if (widget != nullptr && widget->isFocusedChild(button))
            m_currentItem = button.getId();
}

void MnuToolsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    onKey(event, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void MnuToolsDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code == KEY_UP || code == KEY_DOWN || code == KEY_LEFT || code == KEY_RIGHT)
    {
        if (!onSecondPage())
            m_currentItem = moveItem(m_currentItem, code, m_lastItem);
        focusCurrent();
        delete command;
        command = new NopCmdC();
        return;
    }
    // The user keys run the switches and dialogs among the quick functions.
    if (command == nullptr && (code == KEY_USER1 || code == KEY_USER2))
        runMenuUserKey(code, command);
}

void MnuToolsDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        const AdgetC* target = toAdget(command->getTarget());
        if (target != nullptr)
            for (const ButtonAdgC& button : m_buttons)
                if (&button == target)
                {
                    onItem(target->getId(), command);
                    return;
                }
    }
    UserDialogAdgC::filterCommand(command);
}

void MnuToolsDlgC::onItem(std::int16_t item, CommandC*& command)
{
    delete command;
    command = nullptr;
    m_currentItem = item;
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    const TEXT_ID name = static_cast<TEXT_ID>(25000 + item);
    switch (item)
    {
    case CALIBRATION_ITEM:
        command = startOrNotAvailable(settings != nullptr ? settings->createCalibrationAppl() : nullptr, name);
        break;
    case STARTUP_ITEM:
    {
        auto* replace = new DlgCmdC();
        replace->setOperation(new MnuSeqDlgC(), DLG_OP_REPLACE);
        replace->setTarget(this);
        command = replace;
        break;
    }
    case SYSINFO_ITEM:
        command = startOrNotAvailable(settings != nullptr ? settings->createSysInfoAppl() : nullptr, name);
        break;
    case UPLOAD_ITEM:
        if (m_buttons[4].getEditState() == 0)
            command = startOrNotAvailable(settings != nullptr ? settings->createFirmwareUploadAppl() : nullptr, name);
        else
            command = new NopCmdC();
        break;
    case TOLERANCE_PIN_ITEM:
        command = startOrNotAvailable(settings != nullptr ? settings->createTolerancePinAppl() : nullptr, name);
        break;
    default:
        onPinItem(command);
        break;
    }
}

void MnuToolsDlgC::onPinItem(CommandC*& command)
{
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    DialogAdgC* dialog = nullptr;
    // One PIN gate: a blocked lock asks the PIN entry as a lock that is on.
    if (readStartupPinState() != 0)
        dialog = settings != nullptr ? settings->createPinDialog(MenuToolsApplC::PIN_DIALOG, 0, 0, 1) : nullptr;
    else
        dialog = settings != nullptr ? settings->createSystemPinDialog() : nullptr;
    if (dialog == nullptr)
    {
        showNotAvailableBox(PIN_NAME);
        command = new NopCmdC();
        return;
    }
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    replace->setTarget(this);
    command = replace;
}
