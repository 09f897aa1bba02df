#include "app/programs/survey/Area2DlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/displays/PolygonalAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/graphics/LeafWdgC.h"
#include "app/menus/FncDlgC.h"
#include "app/programs/survey/AreaC.h"
#include "app/programs/survey/AreaCalcC.h"
#include "app/services/UnitTexts.h"

namespace
{
constexpr std::uint8_t AREA2_CODE = 104;
constexpr std::uint8_t AREA2_FNC_CODING_SUB_ID = 48;
// The text ids in the order of the texts.
constexpr std::int16_t AREA2_TEXT_IDS[] = {4941, 4942, 4943, 4944, 4945, 4946, 4947, 4953, 4954};
} // namespace

Area2DlgC::Area2DlgC(AreaC* application)
    : UserDialogAdgC(DIALOG_ID), m_calc(application != nullptr ? &application->getCalc() : nullptr),
      m_command(CMD_KIND_USER, 0)
{
    for (int i = 0; i < TEXTS; ++i)
        m_fields[i] = new StringAdgC(AREA2_TEXT_IDS[i], &m_texts[i], nullptr);
    m_polygon = new PolygonalAdgC(POLYGON, m_calc != nullptr ? m_calc->getPoints() : nullptr,
                                  m_calc != nullptr ? m_calc->getPointCountRef() : nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t key : {KEY_BACK, KEY_NEW, KEY_END})
        m_softkeys->addSoftkey(key, &m_command);
}

Area2DlgC::~Area2DlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_polygon;
    for (StringAdgC* field : m_fields)
        delete field;
}

bool Area2DlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}

void Area2DlgC::activate()
{
    UserDialogAdgC::activate();
    refresh();
}

void Area2DlgC::refresh()
{
    if (m_calc == nullptr)
        return;
    m_texts[0].format("%d", static_cast<int>(m_calc->getPointCount()));
    formatAreaText(m_calc->getArea(), m_texts[1], m_texts[2], m_texts[3]);
    formatFeetText(m_calc->getPerimeter(), m_texts[4]);
    formatVolumeText(m_calc->getVolume(), m_texts[5]);
    FixStringT large;
    FixStringT tsubo;
    formatAreaText(m_calc->getArea3D(), m_texts[6], large, tsubo);
    formatVolumeText(m_calc->getVolume3D(), m_texts[7]);
    formatFeetText(m_calc->getPerimeter3D(), m_texts[8]);
    if (auto* widget = dynamic_cast<LeafWdgC*>(m_polygon->getWidget()))
        widget->clearContent(0);
}

void Area2DlgC::answer(std::int32_t value, CommandC*& command)
{
    delete command;
    command = new UserDlgCmdC(0, value);
    command->setTarget(this);
}

void Area2DlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
    {
        switch (key->getKeyCode())
        {
        case KEY_ESC:
            answer(AreaC::VALUE_END, command);
            return;
        case KEY_USER1:
        case KEY_USER2:
            if (UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance())
                functions->runQuickFunction(functions->getUserKeyFunction(key->getKeyCode()), 0, command);
            refresh();
            break;
        case KEY_SYSTEM:
        {
            auto* open = new DlgCmdC();
            open->setOperation(new FncDlgC(AREA2_CODE, AREA2_CODE, AREA2_FNC_CODING_SUB_ID), DLG_OP_OPEN);
            command = open;
            break;
        }
        default:
            break;
        }
    }
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void Area2DlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const std::int16_t pressed = command->getTarget() == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    delete command;
    command = nullptr;
    if (pressed == KEY_BACK)
        answer(AreaC::VALUE_BACK, command);
    else if (pressed == KEY_NEW)
        answer(AreaC::VALUE_NEXT, command);
    else if (pressed == KEY_END)
        answer(AreaC::VALUE_END, command);
}
