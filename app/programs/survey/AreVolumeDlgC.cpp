#include "app/programs/survey/AreVolumeDlgC.h"

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/survey/AreaC.h"
#include "app/programs/survey/AreaCalcC.h"
#include "app/services/UnitTexts.h"
#include "platform/CoreTypes.h"

AreVolumeDlgC::AreVolumeDlgC(AreaC* application)
    : UserDialogAdgC(DIALOG_ID), m_calc(application != nullptr ? &application->getCalc() : nullptr),
      m_command(CMD_KIND_USER, 0),
      m_heightDifference(m_calc != nullptr ? m_calc->getHeightDifference() : INVALID_DOUBLE)
{
    m_heightField = new DistanceAdgC(HEIGHT_DIFFERENCE, &m_heightDifference, &m_command, 0, INVALID_DOUBLE);
    m_texts[0] = new StringAdgC(AREA_TEXT, &m_areaText, nullptr);
    m_texts[1] = new StringAdgC(AREA_TEXT + 1, &m_largeText, nullptr);
    m_texts[2] = new StringAdgC(VOLUME_TEXT, &m_volumeText, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_BACK, &m_command);
    m_softkeys->addSoftkey(KEY_HEIGHTS, &m_command);
}

AreVolumeDlgC::~AreVolumeDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    for (StringAdgC* text : m_texts)
        delete text;
    delete m_heightField;
}

void AreVolumeDlgC::activate()
{
    UserDialogAdgC::activate();
    if (m_calc != nullptr)
        m_heightDifference = m_calc->getHeightDifference();
    refresh();
}

void AreVolumeDlgC::refresh()
{
    m_areaText.clear();
    m_largeText.clear();
    m_volumeText.clear();
    if (m_calc == nullptr || m_calc->getPointCount() <= 2)
        return;
    FixStringT tsubo;
    formatAreaText(m_calc->getArea(), m_areaText, m_largeText, tsubo);
    if (m_heightDifference < INVALID_DOUBLE)
        formatVolumeText(m_calc->getVolume(), m_volumeText);
}

void AreVolumeDlgC::commitHeightDifference(double value)
{
    m_heightDifference = value;
    if (m_calc != nullptr)
        m_calc->setHeightDifference(value);
    refresh();
}

void AreVolumeDlgC::answer(std::int32_t value, CommandC*& command)
{
    delete command;
    command = new UserDlgCmdC(0, value);
    command->setTarget(this);
}

void AreVolumeDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr && key->getKeyCode() == KEY_ESC)
    {
        answer(AreaC::VALUE_BACK, command);
        return;
    }
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void AreVolumeDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    EventHandlerC* from = command->getTarget();
    const std::int16_t pressed = from == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    delete command;
    command = nullptr;
    if (from == m_heightField)
    {
        commitHeightDifference(m_heightDifference);
        command = new NopCmdC();
    }
    else if (pressed == KEY_BACK)
    {
        answer(AreaC::VALUE_LEAVE, command);
    }
    else if (pressed == KEY_HEIGHTS)
    {
        answer(AreaC::VALUE_NEXT, command);
    }
}
