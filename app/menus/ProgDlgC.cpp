#include "app/menus/ProgDlgC.h"

#include "app/framework/CommonServicesIC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TraverseIC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/graphics/PageWdgC.h"
#include "app/menus/MenuSupport.h"
#include "app/services/MeasuredValues.h"
#include "app/services/SettingsCacheC.h"

namespace
{
DialogWdgMementoC g_progDlgSavedState;

const std::int32_t PROGDLG_KEY_PAGE = 18;
} // namespace

void ProgDlgC::resetSavedState()
{
    g_progDlgSavedState.invalidate();
}

bool ProgDlgC::hasSavedState()
{
    return g_progDlgSavedState.isValid();
}

ProgDlgC::ProgDlgC()
    : UserDialogAdgC(DIALOG_ID),
      m_titles{{2501, &m_titleTexts[0]},
               {2502, &m_titleTexts[1]},
               {2503, &m_titleTexts[2]},
               {2504, &m_titleTexts[3]},
               {2505, &m_titleTexts[4]}},
      m_command(CMD_KIND_USER, 0),
      m_buttons{{2510, &m_command}, {2511, &m_command}, {2512, &m_command}, {2513, &m_command}, {2514, &m_command},
                {2515, &m_command}, {2516, &m_command}, {2517, &m_command}, {2518, &m_command}, {2519, &m_command},
                {2520, &m_command}, {2521, &m_command}, {2522, &m_command}, {2523, &m_command}, {2524, &m_command},
                {2525, &m_command}, {2526, &m_command}, {2527, &m_command}, {2528, &m_command}, {2529, &m_command},
                {2530, &m_command}, {2531, &m_command}, {2532, &m_command}, {2533, &m_command}, {2534, &m_command},
                {2535, &m_command}, {2536, &m_command}, {2537, &m_command}, {2538, &m_command}, {2539, &m_command}},
      m_grid(*this, m_buttons, BUTTONS, PROGRAM_LIST_PAGE, IconGridNavC::BLOCKED_REFOCUSES),
      m_list(),
      m_firstActivation(true),
      m_currentPage(0),
      m_pageCount(-1),
      m_traverseAnswer(TRAVERSE_ANSWER_UNSET)
{
    clearDistanceMeasurement();
}

ProgDlgC::~ProgDlgC()
{
    releaseProgramIcons(m_list);
}

DialogWdgC* ProgDlgC::dialogWidget() const
{
    return dynamic_cast<DialogWdgC*>(getWidget());
}

void ProgDlgC::fillButtons()
{
    const int length = m_list.size() < PROGRAM_LIST_MAX ? m_list.size() : PROGRAM_LIST_MAX;
    int button = 0;
    int running = 0;
    for (int n = 0; n < length && button < BUTTONS; ++n)
    {
        const ProgramEntryT& entry = m_list.entries[n];
        ButtonAdgC& adget = m_buttons[button];
        if (entry.programCase == 0)
        {
            adget.setEditState(this, 2);
            ++button;
            continue;
        }
        // A program that is not shown takes no place.
        if (entry.displayState == 0)
            continue;
        FixStringT name;
        getProgramNameText(entry.programCase, name, false);
        ++running;
        fitIconCaption(name, running);
        adget.setCaption(&name);
        adget.setBitmap(getProgramIcon(entry.programCase));
        adget.setNumber(running);
        const std::int32_t state = entry.displayState == 1 || entry.displayState == 2 ? 0
                                   : entry.displayState == 3                          ? 1
                                                                                      : 2;
        adget.setEditState(this, state);
        ++button;
    }
    m_pageCount = static_cast<std::int16_t>(length / PROGRAM_LIST_PAGE);
    FixStringT title;
    title.loadTextChecked(TITLE_TEXT);
    for (int page = 0; page < PAGES; ++page)
    {
        m_titleTexts[page].assign(title);
        if (!devHasColourDisplay())
        {
            FixStringT counter;
            counter.format(" %d/%d", page + 1, static_cast<int>(m_pageCount));
            m_titleTexts[page].append(counter);
        }
    }
    removeSurplusPages();
    for (; button < BUTTONS; ++button)
        m_buttons[button].setEditState(this, 2);
}

void ProgDlgC::removeSurplusPages()
{
    DialogWdgC* widget = dialogWidget();
    if (widget == nullptr)
        return;
    const int keep = m_pageCount < 1 ? 1 : m_pageCount;
    while (widget->countPages() > keep)
        widget->removeLastPage();
}

void ProgDlgC::activate()
{
    UserDialogAdgC::activate();
    if (m_firstActivation)
    {
        m_firstActivation = false;
        loadProgramIcons(m_list);
        buildProgramList(m_list);
        fillButtons();
        restoreDialogState(*this, g_progDlgSavedState);
    }
    else
    {
        removeSurplusPages();
        // The tree was built again with all five pages, which the state kept
        // at hiding does not fit: the page and focus come from the saved
        // state, taken when this dialog was deactivated.
        restoreDialogState(*this, g_progDlgSavedState);
    }
    if (SettingsCacheC* cache = SettingsCacheC::instance())
        cache->clearRememberedPointId();
    if (CommonServicesIC* common = CommonServicesIC::instance())
        common->destroyCodeListManager();
}

void ProgDlgC::deactivate()
{
    saveDialogState(*this, g_progDlgSavedState);
    UserDialogAdgC::deactivate();
}

void ProgDlgC::onUpdate()
{
    UserDialogAdgC::onUpdate();
    m_grid.keepFocused();
    if (DialogWdgC* widget = dialogWidget())
        m_currentPage = widget->getCurrentPageIndex();
}

bool ProgDlgC::isUsable() const
{
    if (!UserDialogAdgC::isUsable())
        return false;
    for (int i = 0; i < 15; ++i)
        if (!m_buttons[i].isUsable())
            return false;
    return getKind() == KIND;
}

void ProgDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // Where the focus was before the page's own arrow handling.
    const int before = m_grid.focusedIndex();
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    m_grid.keep(before);
    onKey(event, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void ProgDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    DialogWdgC* widget = dialogWidget();
    if (key == nullptr || widget == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code == KEY_SYSTEM)
    {
        beepAndNop(command);
        return;
    }
    const int page = widget->getCurrentPageIndex();
    if (code == PROGDLG_KEY_PAGE)
    {
        const int count = widget->countPages();
        const int next = count > 0 ? (page + 1) % count : 0;
        widget->selectPage(next);
        m_grid.keepFocused();
        m_currentPage = static_cast<std::int16_t>(next);
    }
    else if (!m_grid.onArrow(code, page))
    {
        return;
    }
    delete command;
    command = new NopCmdC();
}

void ProgDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        const AdgetC* target = toAdget(command->getTarget());
        if (target != nullptr && target->getId() >= FIRST_BUTTON && target->getId() <= LAST_BUTTON)
        {
            onCommand(command);
            return;
        }
    }
    UserDialogAdgC::filterCommand(command);
}

void ProgDlgC::onCommand(CommandC*& command)
{
    const AdgetC* target = toAdget(command->getTarget());
    std::int32_t position = 0;
    if (target != nullptr && target->getId() >= FIRST_BUTTON && target->getId() <= LAST_BUTTON)
    {
        m_grid.keep(target->getId() - FIRST_BUTTON);
        position = target->getId() - (FIRST_BUTTON - 1);
    }
    const std::int32_t programCase = findProgramCase(m_list, position);
    delete command;
    command = nullptr;
    const bool program = (programCase >= 1 && programCase <= 13) || (programCase >= 18 && programCase <= 22);
    if (!program)
    {
        devBeepAlarm();
        command = new NopCmdC();
        return;
    }
    if (!isProgramAvailable(getProgramId(programCase)))
    {
        command = new NopCmdC();
        return;
    }
    if (programCase == PROGRAM_CASE_TRAVERSE)
    {
        m_traverseAnswer = TRAVERSE_ANSWER_UNSET;
        runOpenTraverseReminder(&m_traverseAnswer, false);
        if (m_traverseAnswer == TraverseIC::ANSWER_NOT_NOW)
        {
            command = new NopCmdC();
            return;
        }
    }
    command = startOrNotAvailable(createProgramApplication(programCase, &m_traverseAnswer),
                                  getProgramNameTextId(programCase, false));
}
