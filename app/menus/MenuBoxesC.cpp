/*
 * Runs the menu boxes requested through MenuBoxesIC, each built on the stack by runMenuBox and
 * gone once its run returns. s_instance holds only the object made here, so destroyInstance leaves
 * one installed by others alone.
 */
#include "app/menus/MenuBoxesC.h"

#include "app/menus/EdmTargetToggle.h"
#include "app/menus/LvlLplumDlgC.h"
#include "app/menus/MnuBTGetDlgC.h"
#include "app/menus/MnuBTLostDlgC.h"
#include "app/menus/MnuUSBGetDlgC.h"
#include "app/menus/MnuUSBLostDlgC.h"
#include "app/menus/QteSetIRDlgC.h"

MenuBoxesC* MenuBoxesC::s_instance = nullptr;

namespace
{
template <class BoxT>
int runMenuBox()
{
    BoxT box;
    return box.run();
}
} // namespace

void MenuBoxesC::installIfEmpty()
{
    if (MenuBoxesIC::instance() != nullptr)
        return;
    s_instance = new MenuBoxesC();
    MenuBoxesIC::install(s_instance);
}

void MenuBoxesC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // Emptied before the delete, so the slot never keeps a pointer to a freed object.
    if (MenuBoxesIC::instance() == s_instance)
        MenuBoxesIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

void MenuBoxesC::runLevelDialog()
{
    runMenuBox<LvlLplumDlgC>();
}

void MenuBoxesC::switchEdmTargetToPrism()
{
    toggleEdmTargetMode(0, false, false);
    runMenuBox<QteSetIRDlgC>();
}

bool MenuBoxesC::runConnectionBox(SystemMsgBoxesIC::BoxT box, int& answer)
{
    // The answer is written only for the four kinds handled here; any other kind returns false and
    // leaves it as it was.
    switch (box)
    {
    case SystemMsgBoxesIC::BOX_BT_CONNECTED: answer = runMenuBox<MnuBTGetDlgC>(); return true;
    case SystemMsgBoxesIC::BOX_USB_CONNECTED: answer = runMenuBox<MnuUSBGetDlgC>(); return true;
    case SystemMsgBoxesIC::BOX_BT_LOST: answer = runMenuBox<MnuBTLostDlgC>(); return true;
    case SystemMsgBoxesIC::BOX_USB_LOST: answer = runMenuBox<MnuUSBLostDlgC>(); return true;
    default: return false;
    }
}
