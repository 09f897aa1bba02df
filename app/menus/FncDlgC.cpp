/*
 * Shows the quick functions as pages of icon buttons and turns a chosen button into an action.
 * FncItemListC supplies the entries; the first activation lays them out on the buttons and
 * restores the saved page and focus. Keys pass through the next handler, then onKey, then
 * filterCommand, which hands button commands to onItem. The command travels by reference through
 * this chain, and whoever replaces it deletes the old one first. Page and focus are saved on
 * deactivation in one state shared by all menus.
 */
#include "app/menus/FncDlgC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/menus/DeleteLastRecord.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/MenuSupport.h"
#include "app/menus/QuickFunctions.h"

namespace
{
// One saved page-and-focus state for every function-key menu.
DialogWdgMementoC g_fncDlgSavedState;

const std::int32_t FNCDLG_KEY_PAGE = 18;
} // namespace

void clearSavedFncMenuState()
{
    g_fncDlgSavedState.invalidate();
}

bool FncDlgC::hasSavedState()
{
    return g_fncDlgSavedState.isValid();
}

// All buttons share m_command, so a press is told apart only by the id of the command's target.
// The ids must run without gaps from FIRST_BUTTON, because onItem derives the entry index from
// them. The titles point into m_titleTexts, which layOutPages fills later.
FncDlgC::FncDlgC(std::uint8_t recordingCode, std::uint8_t callerCode, std::uint8_t codingSubId)
    : UserDialogAdgC(DIALOG_ID),
      m_titleTexts(),
      m_titles{{4001, &m_titleTexts[0]}, {4002, &m_titleTexts[1]}, {4003, &m_titleTexts[2]}, {4004, &m_titleTexts[3]}},
      m_command(CMD_KIND_USER, 0),
      m_buttons{{4005, &m_command}, {4006, &m_command}, {4007, &m_command}, {4008, &m_command}, {4009, &m_command},
                {4010, &m_command}, {4011, &m_command}, {4012, &m_command}, {4013, &m_command}, {4014, &m_command},
                {4015, &m_command}, {4016, &m_command}, {4017, &m_command}, {4018, &m_command}, {4019, &m_command},
                {4020, &m_command}, {4021, &m_command}, {4022, &m_command}, {4023, &m_command}, {4024, &m_command},
                {4025, &m_command}, {4026, &m_command}, {4027, &m_command}, {4028, &m_command}},
      m_grid(*this, m_buttons, BUTTONS, PAGE_BUTTONS, IconGridNavC::BLOCKED_STAYS),
      m_recordingCode(recordingCode),
      m_callerCode(callerCode),
      m_codingSubId(codingSubId),
      m_items(recordingCode, callerCode),
      m_lastQuickFunction(QUICK_FUNC_NONE),
      m_pageIndex(0),
      m_layoutPending(true)
{
}

FncDlgC::~FncDlgC() = default;

// Null when there is no widget or it is of another type; callers have to check.
DialogWdgC* FncDlgC::dialogWidget() const
{
    return dynamic_cast<DialogWdgC*>(getWidget());
}

// Blank entries count too: 18 entries give 17 / 6 + 1 = 3 pages, 12 give 2. An empty list still
// has one page.
int FncDlgC::getPageCount() const
{
    const int n = m_items.getCount() < BUTTONS ? m_items.getCount() : BUTTONS;
    return n < 1 ? 1 : (n - 1) / PAGE_BUTTONS + 1;
}

bool FncDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND;
}

// Surplus pages are removed from the end, one per pass, and only while the widget's page count
// matches the pass. With 2 pages filled out of 4, the passes for 3 and 2 each remove one and the
// pass for 1 removes none.
void FncDlgC::layOutPages()
{
    const int pages = getPageCount();
    FixStringT title;
    title.loadTextChecked(TITLE_TEXT);
    DialogWdgC* widget = dialogWidget();
    const bool colour = devHasColourDisplay();
    for (int page = 0; page < PAGES; ++page)
    {
        m_titleTexts[page].assign(title);
        if (!colour)
        {
            FixStringT counter;
            counter.format(" %d/%d", page + 1, pages);
            m_titleTexts[page].append(counter);
        }
    }
    // Colour menus show only the pages they fill; monochrome ones keep the
    // layout's pages and title each with its number.
    if (colour && widget != nullptr)
        for (int keep = PAGES - 1; keep >= 1; --keep)
            if (widget->countPages() == keep + 1 && pages < keep + 1)
                widget->removeLastPage();
    const int n = m_items.getCount() < BUTTONS ? m_items.getCount() : BUTTONS;
    // Counts only real entries, so blanks take no number.
    std::int32_t number = 0;
    for (int i = 0; i < n; ++i)
    {
        const FncItemT& item = m_items.getEntry(i);
        ButtonAdgC& button = m_buttons[i];
        if (item.kind == FNC_ITEM_BLANK)
        {
            button.setEditState(this, FncItemT::BLANK);
            continue;
        }
        ++number;
        FixStringT caption(item.caption);
        fitIconCaption(caption, number);
        button.setBitmap(FncItemListC::findBitmap(item.kind));
        button.setCaption(&caption);
        button.setEditState(this, item.state == FncItemT::USABLE ? 0 : 1);
        button.setNumber(number);
    }
    // Comes last so that the saved page and focus meet the final set of pages and button states.
    restoreDialogState(*this, g_fncDlgSavedState);
}

void FncDlgC::activate()
{
    short answer = 0;
    devEdmPing(answer);
    UserDialogAdgC::activate();
    // Laying out once is enough: a later activation must not remove pages again or put back an
    // older page and focus.
    if (m_layoutPending)
    {
        m_layoutPending = false;
        layOutPages();
    }
}

void FncDlgC::deactivate()
{
    // Saved before the base class deactivates the dialog.
    saveDialogState(*this, g_fncDlgSavedState);
    UserDialogAdgC::deactivate();
}

void FncDlgC::onUpdate()
{
    UserDialogAdgC::onUpdate();
    DialogWdgC* widget = dialogWidget();
    if (widget == nullptr)
        return;
    // The widget decides which page is shown; the copy serves onKey when there is no widget.
    m_pageIndex = widget->getCurrentPageIndex();
    m_grid.keepFocused();
}

void FncDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // Where the focus is before the page's own handling.
    m_grid.keepFocused();
    // The next handler goes first, so onKey can see and replace the command that it produced.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    onKey(event, command);
    // A command without a target is addressed to this dialog; one from a button keeps its target,
    // which filterCommand needs.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

// Replaces any pending command, null included, with one that closes this dialog.
void FncDlgC::closeMenu(CommandC*& command)
{
    delete command;
    auto* close = new DlgCmdC();
    close->setOperation(this, DLG_OP_CLOSE);
    close->setTarget(this);
    command = close;
}

void FncDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    DialogWdgC* widget = dialogWidget();
    const int page = widget != nullptr ? widget->getCurrentPageIndex() : m_pageIndex;
    // An arrow key used by the grid is finished here; the no-op replaces whatever the next handler
    // made of it.
    if (m_grid.onArrow(code, page))
    {
        delete command;
        command = new NopCmdC();
        return;
    }
    switch (code)
    {
    case KEY_ESC:
    {
        delete command;
        auto* close = new DlgCmdC();
        close->setOperation(nullptr, DLG_OP_CLOSE);
        close->setTarget(this);
        command = close;
        return;
    }
    case FNCDLG_KEY_PAGE:
    {
        const int pages = getPageCount();
        // Wraps after the last filled page: with 3 pages, 0, 1, 2, then 0 again.
        m_pageIndex = static_cast<std::int16_t>(page + 1 >= pages ? 0 : page + 1);
        if (widget != nullptr)
            widget->selectPage(m_pageIndex);
        m_grid.keepFocused();
        break;
    }
    case KEY_USER1:
    case KEY_USER2:
    {
        // Only the switches that need no program run inside the menu.
        const std::int32_t function = getUserKeyFunction(code);
        // In the item table these are light, laser pointer and touch. Program code 0 is passed, as
        // no program is involved.
        if (function == 1 || function == 3 || function == 17)
        {
            runQuickFunction(function, 0, command);
            return;
        }
        beepAndNop(command);
        return;
    }
    case KEY_SYSTEM:
        beepAndNop(command);
        return;
    // Other keys keep the next handler's command, which is how a button press reaches
    // filterCommand.
    default:
        return;
    }
    delete command;
    command = new NopCmdC();
}

// Only user commands aimed at one of the menu's buttons are taken; everything else goes to the
// base class.
void FncDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        const AdgetC* target = toAdget(command->getTarget());
        if (target != nullptr && target->getId() >= FIRST_BUTTON && target->getId() <= LAST_BUTTON)
        {
            onItem(target->getId(), command);
            return;
        }
    }
    UserDialogAdgC::filterCommand(command);
}

void FncDlgC::onItem(std::int16_t buttonId, CommandC*& command)
{
    // Id 4007 gives index 2; an id outside the button range falls back to index 0.
    const int index = buttonId >= FIRST_BUTTON && buttonId <= LAST_BUTTON ? buttonId - FIRST_BUTTON : 0;
    const FncItemT& item = m_items.getEntry(index);
    if (item.state == FncItemT::DISABLED)
    {
        beepAndNop(command);
        return;
    }
    // Set after the check above, so a grey button changes neither the kept focus nor the last
    // quick function.
    m_grid.keep(index);
    m_lastQuickFunction = FncItemListC::quickFunctionOf(item.kind);
    switch (item.kind)
    {
    case FNC_ITEM_LEVEL:
    {
        const std::int32_t answer = showLevelDialog();
        delete command;
        command = nullptr;
        // Answer 0 keeps the menu open, 1 closes it, and any other answer leaves no command at
        // all.
        if (answer == 0)
            command = new NopCmdC();
        else if (answer == 1)
            closeMenu(command);
        break;
    }
    case FNC_ITEM_OFFSET:
        startOffsetApplication(command, m_recordingCode);
        break;
    case FNC_ITEM_SECOND_OFFSET:
        startSecondOffsetApplication(command, m_recordingCode);
        break;
    case FNC_ITEM_TARGET_TOGGLE:
        // The function runs at once and the menu closes even if the function was refused.
        toggleEdmTargetMode(m_callerCode, true, false);
        closeMenu(command);
        break;
    case FNC_ITEM_DELETE_LAST:
        deleteLastRecord(m_callerCode);
        closeMenu(command);
        break;
    case FNC_ITEM_FREE_CODING:
        startFreeCoding(command, m_recordingCode, m_codingSubId);
        break;
    case FNC_ITEM_LASER_POINTER:
        toggleLaserPointer();
        closeMenu(command);
        break;
    case FNC_ITEM_LIGHT:
        toggleLight();
        closeMenu(command);
        break;
    case FNC_ITEM_PIN:
        openPinDialog(command, DLG_OP_REPLACE);
        break;
    case FNC_ITEM_HEIGHT_TRANSFER:
        startHeightTransfer(command, m_recordingCode == 'm' ? 1 : 0);
        break;
    case FNC_ITEM_HIDDEN_POINT:
        startHiddenPoint(command, m_callerCode);
        // No command came back, so the menu has to be closed here or it would stay open.
        if (command == nullptr)
        {
            auto* close = new DlgCmdC();
            close->setOperation(nullptr, DLG_OP_CLOSE);
            close->setTarget(this);
            command = close;
        }
        break;
    case FNC_ITEM_CHECK_TIE:
        startCheckTie(command, m_callerCode);
        break;
    case FNC_ITEM_BACKSIGHT_CHECK:
        startBacksightCheck(m_callerCode, command);
        break;
    case FNC_ITEM_TRACKING:
        toggleTracking(m_callerCode);
        closeMenu(command);
        break;
    case FNC_ITEM_MAIN_MENU:
        exitToMainMenu(command);
        break;
    case FNC_ITEM_TOUCH:
        toggleTouchInput();
        closeMenu(command);
        break;
    case FNC_ITEM_EDM_SETTINGS:
        startEdmSettings(m_callerCode, command);
        break;
    default:
        delete command;
        command = new NopCmdC();
        break;
    }
}
