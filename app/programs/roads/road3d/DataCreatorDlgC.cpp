/*
 * Takes the name and kind of a new alignment, checks them and opens the first dialog of the
 * matching editor. A softkey's command leads through onCommand to going back, clearing or
 * creating. Creating turns the name into a job name, looks for a stored alignment under it, then
 * puts that name and the path kind into the shared Road3DDataC before the next dialog replaces
 * this one. Until those checks have passed, the shared data is left untouched.
 */
#include "app/programs/roads/road3d/DataCreatorDlgC.h"

#include <cstdio>
#include <cstring>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/roads/road3d/Road3DAlignExistsDlgC.h"
#include "app/programs/roads/road3d/Road3DApplC.h"
#include "app/programs/roads/road3d/DefVerticalAlgnDlgC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"
#include "app/programs/roads/road3d/Road3DFileNameNeededDlgC.h"
#include "app/programs/roads/road3d/Road3DSureToTerminateDlgC.h"
#include "app/programs/roads/road3d/SelAlignFilesDlg.h"
#include "app/programs/roads/road3d/StartPointDlgC.h"
#include "app/storage/FSR3dAlignmentIteratorC.h"

namespace
{
constexpr std::size_t DATACREATOR_NAME_BUFFER = 56;
} // namespace

// The name field and the softkeys share one command, so onCommand tells them apart by its target.
// The order of the kinds matters: activate and createAlignment take index 0 as horizontal and
// index 1 as the profile.
DataCreatorDlgC::DataCreatorDlgC() : CommonBaseDlg(DIALOG_ID), m_command(CMD_KIND_USER, 0)
{
    m_nameField = new StringAdgC(NAME_FIELD, &m_name, &m_command);
    m_nameField->addOptions(NAME_OPTIONS);
    m_kindList = new SelectionListAdgC(KIND_LIST);
    m_kindList->addItemTextId(HORIZONTAL_TEXT, nullptr);
    m_kindList->addItemTextId(VERTICAL_TEXT, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    for (std::int16_t key : {KEY_BACK, KEY_CLEAR, KEY_CREATE})
        m_softkeys->addSoftkey(key, &m_command);
}

DataCreatorDlgC::~DataCreatorDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_kindList;
    delete m_nameField;
}

bool DataCreatorDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_softkeys->isUsable();
}

bool DataCreatorDlgC::isNameFocused() const
{
    return m_nameField->isWidgetFocused();
}

void DataCreatorDlgC::activate()
{
    CommonBaseDlg::activate();
    Road3DDataC* data = getData();
    // Zero in getHorizontalInWork, as the end of a profile leaves it, selects index 1. Without
    // data the horizontal kind is offered.
    const bool horizontal = data == nullptr || data->getHorizontalInWork() != 0;
    m_kindList->setSelectionAndInitial(horizontal ? 0 : 1);
    focusById(NAME_FIELD);
}

void DataCreatorDlgC::handleEvent(EventC* event, CommandC*& command)
{
    dispatchKeyEvent(event, command);
}

void DataCreatorDlgC::onCommand(CommandC*& command)
{
    if (command->getTarget() != m_softkeys)
    {
        // The name edited: nothing to do until create.
        replaceWithNop(command);
        return;
    }
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_BACK:
        backToSelection(command);
        break;
    case KEY_CLEAR:
        clearName();
        replaceWithNop(command);
        break;
    case KEY_CREATE:
        createAlignment(command);
        break;
    default:
        replaceWithNop(command);
        break;
    }
}

void DataCreatorDlgC::backToSelection(CommandC*& command)
{
    // onEscape comes here with a null command, which delete accepts.
    delete command;
    command = nullptr;
    if (m_application == nullptr)
    {
        command = new NopCmdC();
        return;
    }
    auto* selection = new SelAlignFilesDlg();
    selection->setApplication(m_application);
    auto* replace = new DlgCmdC();
    replace->setOperation(selection, DLG_OP_REPLACE);
    replace->setExecutor(m_application);
    command = replace;
}

void DataCreatorDlgC::onEscape(CommandC*& command)
{
    // A command already waiting is left to run; only an escape that produced none goes on to leave
    // the dialog.
    if (command != nullptr)
        return;
    // Only a typed name brings up the question; the back softkey leaves without it.
    if (!m_name.isEmpty())
    {
        int answer = 0;
        {
            Road3DSureToTerminateDlgC box;
            answer = box.run();
        }
        if (answer == 0)
        {
            command = new NopCmdC();
            return;
        }
    }
    backToSelection(command);
}

bool DataCreatorDlgC::alignmentExists(const char* jobName, int kind)
{
    if (jobName == nullptr || jobName[0] == '\0')
        return false;
    // The head records of that job and kind in one query.
    FSR3dAlignmentIteratorC heads;
    heads.setUnflaggedOnly(1);
    heads.setKindFilter(kind);
    // True means at least one matching head record. An empty job name or a query that does not
    // open gives false.
    return heads.open(jobName) && heads.getCount() > 0;
}

void DataCreatorDlgC::refuseName()
{
    {
        Road3DFileNameNeededDlgC box;
        box.run();
    }
    focusById(NAME_FIELD);
}

void DataCreatorDlgC::createAlignment(CommandC*& command)
{
    // With a no-op in place first, the early returns below simply keep the dialog open.
    replaceWithNop(command);
    char name[DATACREATOR_NAME_BUFFER] = {};
    // A name the job name cannot hold (empty, too long, a character outside
    // 8 bits) is refused, never cut.
    if (m_name.isEmpty() || m_name.length() > NAME_LIMIT || !m_name.toNarrow(name, sizeof name))
    {
        refuseName();
        return;
    }
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    const bool horizontal = m_kindList->getSelection() == 0;
    char jobName[DATACREATOR_NAME_BUFFER + 8] = {};
    // "ROAD1" becomes "ALN_ROAD1" or "PRF_ROAD1". The longest name, 12 characters, makes 16, well
    // within the buffer.
    std::snprintf(jobName, sizeof jobName, horizontal ? "ALN_%s" : "PRF_%s", name);
    // The typed name stays in the field after the box, so the user can change it and create again.
    if (alignmentExists(jobName, horizontal ? 0 : 1))
    {
        Road3DAlignExistsDlgC box;
        box.run();
        return;
    }
    FixStringT pathName;
    // The path carries the prefixed job name, not the name as typed; ending a profile later reads
    // it back from there.
    pathName.assignNarrow(jobName);
    PathC& path = horizontal ? data->getAlignment().horizontalPath() : data->getAlignment().verticalPath();
    path.setName(pathName);
    path.setPathKind(horizontal ? PATH_HORIZONTAL : PATH_VERTICAL);
    // A horizontal alignment begins with its start point, a profile with its start chainage and
    // height.
    if (horizontal)
        road3dedit::replaceDialog(*this, new StartPointDlgC(StartPointDlgC::START_ID), command);
    else
        road3dedit::replaceDialog(*this, new DefVerticalAlgnDlgC(), command);
}
