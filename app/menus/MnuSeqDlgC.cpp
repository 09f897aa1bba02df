/*
 * Lets the operator choose key sequence playback, the demo and its interval, and start a
 * recording, a playback or the demo at once. List changes arrive as user commands in
 * filterCommand, and onField copies them into members. Nothing is written to the device status
 * until the confirm softkey, so going back drops the demo and interval changes. Softkeys end in
 * onSoftkey, which replaces the command by a no-op, a return to the tools menu or a return to the
 * main level.
 */
#include "app/menus/MnuSeqDlgC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/KeySequence.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/menus/MnuDemoDlgC.h"
#include "app/menus/MnuSeqStartPlaybackMsgBoxC.h"
#include "app/menus/MnuSeqStartRecordMsgBoxC.h"
#include "app/menus/MnuToolsDlgC.h"
#include "app/services/MeasurementWrappers.h"

namespace
{
const unsigned short MNUSEQ_STATUS_DEMO = 346;
const unsigned short MNUSEQ_STATUS_INTERVAL = 347;
// These are text ids. 1611 and 1612 are also the ids of the demo and interval fields, so the two
// sets must not be mixed.
const TEXT_ID MNUSEQ_SEQUENCE_OFF = 1611;
const TEXT_ID MNUSEQ_SEQUENCE_ON = 1612;
const TEXT_ID MNUSEQ_DEMO_ON = 70;
const TEXT_ID MNUSEQ_DEMO_OFF = 71;
const std::uint8_t MNUSEQ_FUNCTION_TYPE = 3;
// The operation of an ApplCmdC that returns to the main level.
const std::int32_t MNUSEQ_MAIN_LEVEL = 4;

// Adds a backslash only where the root lacks one, so both "\Card" and "\Card\" give "\Card\Demo".
// A null root counts as no folder, and the device call reports an existing path with 0.
bool mnuSeqFolderExists(const char16_t* root)
{
    if (root == nullptr)
        return false;
    std::u16string path = root;
    if (path.empty() || path.back() != u'\\')
        path.push_back(u'\\');
    path += u"Demo";
    return devFileExistExInf(path.c_str()) == 0;
}
} // namespace

MnuSeqDlgC::MnuSeqDlgC()
    : UserDialogAdgC(DIALOG_ID),
      m_sequenceCommand(CMD_KIND_USER, SEQUENCE_FIELD),
      m_demoCommand(CMD_KIND_USER, DEMO_FIELD),
      m_intervalCommand(CMD_KIND_USER, INTERVAL_FIELD),
      m_softkeyCommands{{CMD_KIND_USER, RECORD_SOFTKEY},  {CMD_KIND_USER, PLAY_SOFTKEY},
                        {CMD_KIND_USER, NOTHING_SOFTKEY}, {CMD_KIND_USER, CONFIRM_SOFTKEY},
                        {CMD_KIND_USER, BACK_SOFTKEY},    {CMD_KIND_USER, DEMO_SOFTKEY}},
      m_sequenceField(SEQUENCE_FIELD),
      m_demoField(DEMO_FIELD),
      m_intervalField(INTERVAL_FIELD),
      m_softkeys(SOFTKEY_BAR),
      m_playbackWanted(0),
      m_playbackWantedWhenOpened(0),
      m_demoOn(0),
      m_interval(5),
      m_firstActivation(1),
      m_intervalTexts()
{
    // Off is added before on in both lists, because activate selects index 0 for off and 1 for on.
    m_sequenceField.addItemTextId(MNUSEQ_SEQUENCE_OFF, &m_sequenceCommand);
    m_sequenceField.addItemTextId(MNUSEQ_SEQUENCE_ON, &m_sequenceCommand);
    m_demoField.addItemTextId(MNUSEQ_DEMO_OFF, &m_demoCommand);
    m_demoField.addItemTextId(MNUSEQ_DEMO_ON, &m_demoCommand);
    // The order must match intervalOfIndex and indexOfInterval: index 0 is 2 seconds, 1 is 5 and 2
    // is 10.
    const char* const seconds[3] = {"2", "5", "10"};
    for (int i = 0; i < 3; ++i)
    {
        m_intervalTexts[i].assignNarrow(seconds[i]);
        m_intervalField.addItemText(&m_intervalTexts[i], &m_intervalCommand);
    }
    // Relies on consecutive softkey ids in the order of m_softkeyCommands: i = 3 gives 1634, the
    // confirm softkey.
    for (int i = 0; i < 6; ++i)
        m_softkeys.addSoftkey(static_cast<std::int16_t>(RECORD_SOFTKEY + i), &m_softkeyCommands[i]);
}

MnuSeqDlgC::~MnuSeqDlgC() = default;

std::int16_t MnuSeqDlgC::intervalOfIndex(std::uint16_t index)
{
    // An index other than 0 or 2 gives the default of 5 seconds.
    return index == 0 ? 2 : index == 2 ? 10 : 5;
}

std::uint16_t MnuSeqDlgC::indexOfInterval(short seconds)
{
    // A value not in the list shows as index 1, the 5 second entry.
    return seconds == 2 ? 0 : seconds == 10 ? 2 : 1;
}

// State 0 goes with a demo that is on and 1 with one that is off; the demo softkey follows the
// interval field.
void MnuSeqDlgC::enableDemoFields(bool on)
{
    m_intervalField.setEditState(this, on ? 0 : 1);
    m_softkeys.setSoftkeyState(DEMO_SOFTKEY, on ? 0 : 1);
}

void MnuSeqDlgC::activate()
{
    UserDialogAdgC::activate();
    // The playback choice is read anew at each activation, unlike the demo values below, which are
    // loaded only once.
    m_playbackWanted = m_playbackWantedWhenOpened = keySeqIsPlaybackRequested() ? 1 : 0;
    m_sequenceField.setSelectionAndInitial(m_playbackWanted != 0 ? 1 : 0);
    // Runs once per dialog object, so a later activation does not overwrite demo choices that are
    // not confirmed yet.
    if (m_firstActivation != 0)
    {
        // The demo page goes only if neither memory has the folder, and the page count test keeps
        // a single-page dialog whole.
        if (!mnuSeqFolderExists(devGetInternalMemoryPath()) && !mnuSeqFolderExists(devGetRemovableMemoryPath()))
        {
            if (auto* widget = dynamic_cast<DialogWdgC*>(getWidget()); widget != nullptr && widget->countPages() > 1)
                widget->removePage(1);
        }
        m_demoOn = devGetStatusOr(MNUSEQ_STATUS_DEMO, 0) == 1 ? 1 : 0;
        m_interval = devGetStatusOr(MNUSEQ_STATUS_INTERVAL, 5);
        m_firstActivation = 0;
    }
    m_demoField.setSelectionAndInitial(m_demoOn != 0 ? 1 : 0);
    // The round trip through the index brings the interval to a listed value: a stored 7 gives
    // index 1 and becomes 5, so list and member agree.
    const std::uint16_t index = indexOfInterval(m_interval);
    m_interval = intervalOfIndex(index);
    m_intervalField.setSelectionAndInitial(index);
    enableDemoFields(m_demoOn != 0);
}

void MnuSeqDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // ESC leaves only if the next handler has not already made a command from the key.
    if (command == nullptr && key != nullptr && key->getKeyCode() == KEY_ESC)
        backToTools(command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void MnuSeqDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        const std::int32_t value = command->getValue();
        // A command from the softkey bar is resolved by the pressed softkey, before its value is
        // looked at.
        if (command->getTarget() == &m_softkeys)
        {
            onSoftkey(m_softkeys.getPressedSoftkey(), command);
            return;
        }
        if (value == SEQUENCE_FIELD || value == DEMO_FIELD || value == INTERVAL_FIELD)
        {
            onField(static_cast<std::int16_t>(value), command);
            return;
        }
        // The range test needs the softkey ids to stay consecutive from 1631 to 1636.
        if (value >= RECORD_SOFTKEY && value <= DEMO_SOFTKEY)
        {
            onSoftkey(static_cast<std::int16_t>(value), command);
            return;
        }
    }
    UserDialogAdgC::filterCommand(command);
}

void MnuSeqDlgC::onField(std::int16_t id, CommandC*& command)
{
    switch (id)
    {
    case SEQUENCE_FIELD:
        m_playbackWanted = m_sequenceField.getSelectedTextId() == MNUSEQ_SEQUENCE_ON ? 1 : 0;
        break;
    case DEMO_FIELD:
        m_demoOn = m_demoField.getSelectedTextId() == MNUSEQ_DEMO_ON ? 1 : 0;
        enableDemoFields(m_demoOn != 0);
        break;
    // Only INTERVAL_FIELD gets here from filterCommand.
    default:
        m_interval = intervalOfIndex(m_intervalField.getSelection());
        break;
    }
    delete command;
    command = new NopCmdC();
}

void MnuSeqDlgC::applyPlaybackChoice()
{
    if (m_playbackWanted != 0)
        keySeqRequestPlayback();
    else
        keySeqCancelPlayback();
}

// Deletes the old command first, so a caller must not use it afterwards.
void MnuSeqDlgC::returnToMainLevel(CommandC*& command)
{
    delete command;
    auto* back = new ApplCmdC(0);
    back->setOperation(nullptr, MNUSEQ_MAIN_LEVEL);
    command = back;
}

// The tools menu is built anew and replaces this dialog.
void MnuSeqDlgC::backToTools(CommandC*& command)
{
    delete command;
    auto* replace = new DlgCmdC();
    replace->setOperation(new MnuToolsDlgC(), DLG_OP_REPLACE);
    replace->setTarget(this);
    command = replace;
}

void MnuSeqDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    switch (softkey)
    {
    case RECORD_SOFTKEY:
    {
        // The playback choice takes effect before the question, so it stands even if the recording
        // is declined.
        applyPlaybackChoice();
        MnuSeqStartRecordMsgBoxC box;
        if (box.run() == 1)
        {
            returnToMainLevel(command);
            // The old sequence is cleared before recording starts, so the new one does not follow
            // on from it.
            keySeqClear();
            keySeqStartRecording();
            countProgramUse(MNUSEQ_FUNCTION_TYPE);
            return;
        }
        break;
    }
    case PLAY_SOFTKEY:
    {
        MnuSeqStartPlaybackMsgBoxC box;
        // The answer is not looked at; playback follows in any case.
        box.run();
        returnToMainLevel(command);
        // Request, init and arm come in this order, and the hold below comes last.
        keySeqRequestPlayback();
        keySeqInitPlayback();
        keySeqArmPlayback();
        // Held, as at a start, until the main menu's pass has shown the
        // auto-active box: a box answers at once while a sequence plays.
        keySeqHoldPlayback(true);
        countProgramUse(MNUSEQ_FUNCTION_TYPE);
        return;
    }
    case CONFIRM_SOFTKEY:
        // The only path that writes the demo switch and interval to the device status.
        applyPlaybackChoice();
        backToTools(command);
        countProgramUse(MNUSEQ_FUNCTION_TYPE);
        devSetStatus(MNUSEQ_STATUS_DEMO, m_demoField.getSelectedTextId() == MNUSEQ_DEMO_ON ? 1 : 0);
        devSetStatus(MNUSEQ_STATUS_INTERVAL, m_interval);
        return;
    case BACK_SOFTKEY:
        backToTools(command);
        return;
    case DEMO_SOFTKEY:
        delete command;
        command = new NopCmdC();
        // A demo that is already running is not started a second time.
        if (!isDemoRunning())
            startDemo(MnuDemoDlgC::MODE_DEMO, true);
        return;
    default:
        break;
    }
    // Reached by a declined recording and by NOTHING_SOFTKEY; the command is used up and the
    // dialog stays open.
    delete command;
    command = new NopCmdC();
    command->setTarget(this);
}
