/*
 * Lets the user step through the stored horizontal alignments and profiles and starts work on the
 * ones shown. Two list iterators in Road3DDataC hold the position; the name texts are copies that
 * updateNames takes from them, and later loads and deletions go by those texts. Activation finds
 * the saved names in the lists before it refreshes the texts, and deactivation saves them again,
 * so the choice outlives the dialog object. Softkeys arrive in onCommand; the handlers other than
 * openSetup first turn the command into a no-op and put a dialog replacement in its place only
 * when they succeed.
 */
#include "app/programs/roads/road3d/SelAlignFilesDlg.h"

#include <cstdio>
#include <cstring>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/StatusSettingsC.h"
#include "app/programs/roads/road3d/DataCreatorDlgC.h"
#include "app/programs/roads/road3d/EnterValuesDlgC.h"
#include "app/programs/roads/road3d/Road3DApplC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DDelAlgnDlgC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"
#include "app/programs/roads/road3d/Road3DNoAlignExistsDlgC.h"
#include "app/programs/roads/road3d/Road3DStationMismatchDlgC.h"
#include "app/programs/roads/road3d/SegmentDlgC.h"
#include "app/programs/roads/road3d/VerticalSegmentDlgC.h"
#include "app/services/CurrentJob.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSR3dAlignmentC.h"
#include "app/storage/FSR3dItemC.h"
#include "app/storage/FSStorageC.h"

namespace
{
// Room for a new alignment: more than this share of the job memory free.
constexpr double SELALIGN_MIN_FREE_PERCENT = 1.0;
// Also handed to deleteAlignmentJob as the size of the name buffer, so the buffers and that
// argument have to change together.
constexpr std::size_t SELALIGN_NAME_BUFFER = 56;

// Frees the incoming command, since the reference is about to point at the replacement. A no-op
// put there by replaceWithNop goes the same way, so a handler may call this after it; an older
// copy of the pointer must not be used afterwards.
void selAlignReplaceBy(DialogAdgC* dialog, ApplicationC* executor, CommandC*& command)
{
    delete command;
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    replace->setExecutor(executor);
    command = replace;
}

// Needs a list with a current record, so callers test getCount first. A head record that does not
// load gives an empty text.
void selAlignNameOf(FSR3dAlignmentIteratorExtendC& list, FixStringT& text)
{
    FSRecordRefT ref;
    list.getCurrentRef(ref);
    char name[18] = {};
    SelAlignFilesDlg::readJobName(ref, name);
    text.format("%s", name);
}
} // namespace

SelAlignFilesDlg::SelAlignFilesDlg() : CommonBaseDlg(DIALOG_ID), m_command(CMD_KIND_USER, 0)
{
    m_horizontalList = new SelectionListAdgC(HORIZONTAL_LIST);
    m_horizontalList->addItemText(&m_horizontalName, nullptr);
    m_verticalList = new SelectionListAdgC(VERTICAL_LIST);
    m_verticalList->addItemText(&m_verticalName, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    // One command serves all the softkeys, which is why onCommand asks the softkey bar for the
    // pressed key. The loop relies on consecutive ids: 12144 to 12148 gives five keys, and a new
    // key has to lie within that range.
    for (std::int16_t key = KEY_SETUP; key <= KEY_DELETE; ++key)
        m_softkeys->addSoftkey(key, &m_command);
    // The stored lists are not read here; both texts say none until activate has placed the
    // iterators.
    m_horizontalName.loadText(NO_ALIGNMENT_TEXT);
    m_verticalName.loadText(NO_ALIGNMENT_TEXT);
}

SelAlignFilesDlg::~SelAlignFilesDlg()
{
    // The widgets point at the adgets: they go first.
    hide();
    // The softkeys were given a pointer to m_command, which as a member is destroyed after this
    // body and so outlives them.
    delete m_softkeys;
    delete m_verticalList;
    delete m_horizontalList;
}

bool SelAlignFilesDlg::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_softkeys->isUsable();
}

bool SelAlignFilesDlg::isHorizontalFocused() const
{
    return m_horizontalList->isWidgetFocused();
}

bool SelAlignFilesDlg::isVerticalFocused() const
{
    return m_verticalList->isWidgetFocused();
}

void SelAlignFilesDlg::activate()
{
    CommonBaseDlg::activate();
    Road3DDataC* data = getData();
    if (data != nullptr)
    {
        data->getAlignment().loadFaceFlag();
        // The focus returns to the kind last worked on, as the new, review and delete actions
        // recorded it with setHorizontalInWork.
        focusById(data->getHorizontalInWork() != 0 ? HORIZONTAL_LIST : VERTICAL_LIST);
    }
    // The iterators have to stand on the saved names before the texts are read from them; in the
    // other order the display would show the previous positions.
    restoreSelection();
    updateNames(false);
}

void SelAlignFilesDlg::deactivate()
{
    UserDialogAdgC::deactivate();
    saveSelection();
}

// The array is passed by reference so that sizeof gives 18 and not the size of a pointer. At most
// 17 characters and the terminator are kept: a name of 20 characters loses its last three.
void SelAlignFilesDlg::readJobName(const FSRecordRefT& ref, char (&name)[18])
{
    name[0] = '\0';
    FSR3dAlignmentC head;
    if (head.load(ref))
        std::snprintf(name, sizeof name, "%s", head.getJobName());
}

// A text that cannot be read counts as an empty name, whatever the failed call left in the buffer;
// the list is searched in either case.
void SelAlignFilesDlg::restoreSelection()
{
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    char name[DEV_SYS_TEXT_SIZE] = {};
    StatusSettingsC& settings = StatusSettingsC::getInstance();
    if (settings.getText1005(name) != 0)
        name[0] = '\0';
    data->getHorizontalList().findJob(name);
    char profile[DEV_SYS_TEXT_SIZE] = {};
    if (settings.getText1006(profile) != 0)
        profile[0] = '\0';
    data->getVerticalList().findJob(profile);
}

// An empty list stores an empty name over the earlier one, so the name of an alignment that is
// gone does not linger in the settings.
void SelAlignFilesDlg::saveSelection()
{
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    FSR3dAlignmentIteratorExtendC& horizontal = data->getHorizontalList();
    char name[18] = {};
    if (horizontal.getCount() > 0)
    {
        FSRecordRefT ref;
        horizontal.getCurrentRef(ref);
        readJobName(ref, name);
    }
    StatusSettingsC& settings = StatusSettingsC::getInstance();
    settings.setText1005(name);
    FSR3dAlignmentIteratorExtendC& vertical = data->getVerticalList();
    char profile[18] = {};
    // At the seam the profile list stands for none although profiles exist. Testing the count
    // alone would save a profile the user did not choose.
    if (vertical.getCount() > 0 && !vertical.getSeamFlag())
    {
        FSRecordRefT ref;
        vertical.getCurrentRef(ref);
        readJobName(ref, profile);
    }
    settings.setText1006(profile);
}

// With restart both iterators begin anew, as after a deletion; without it they keep their
// positions and just the texts are rewritten.
void SelAlignFilesDlg::updateNames(bool restart)
{
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    FSR3dAlignmentIteratorExtendC& horizontal = data->getHorizontalList();
    if (restart)
        horizontal.start(false);
    if (horizontal.getCount() > 0)
        selAlignNameOf(horizontal, m_horizontalName);
    else
        m_horizontalName.loadText(NO_ALIGNMENT_TEXT);
    FSR3dAlignmentIteratorExtendC& vertical = data->getVerticalList();
    if (restart)
        vertical.start(false);
    // A profile is optional, so the seam is shown as none even when profiles are stored.
    if (vertical.getCount() <= 0 || vertical.getSeamFlag())
        m_verticalName.loadText(NO_ALIGNMENT_TEXT);
    else
        selAlignNameOf(vertical, m_verticalName);
    m_horizontalList->setItemText(0, &m_horizontalName);
    m_verticalList->setItemText(0, &m_verticalName);
}

void SelAlignFilesDlg::handleEvent(EventC* event, CommandC*& command)
{
    dispatchKeyEvent(event, command);
}

// Left and right step the focused list; for other keys the command stays as the base class left
// it.
void SelAlignFilesDlg::onKey(EventC* event, CommandC*& command)
{
    CommonBaseDlg::onKey(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    Road3DDataC* data = getData();
    if (key == nullptr || data == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code != KEY_LEFT && code != KEY_RIGHT)
        return;
    FSR3dAlignmentIteratorExtendC* list = nullptr;
    if (isHorizontalFocused())
        list = &data->getHorizontalList();
    else if (isVerticalFocused())
        list = &data->getVerticalList();
    // An empty list is not moved, and without focus on either list the pointer stays null. The key
    // is used up in both cases.
    if (list != nullptr && list->getCount() > 0)
    {
        if (code == KEY_RIGHT)
            list->next();
        else
            list->previous();
    }
    updateNames(false);
    // The one-item list answered the key; nothing else follows.
    replaceWithNop(command);
}

// The command must not be null, as its target is read at once. Commands from anything but the
// softkey bar end as a no-op.
void SelAlignFilesDlg::onCommand(CommandC*& command)
{
    if (command->getTarget() != m_softkeys)
    {
        replaceWithNop(command);
        return;
    }
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_SETUP:
        openSetup(command);
        break;
    case KEY_NEW:
        newAlignment(command);
        break;
    case KEY_REVIEW:
        editAlignment(command);
        break;
    case KEY_CONTINUE:
        continueToDesignValues(command);
        break;
    case KEY_DELETE:
        deleteAlignment(command);
        break;
    default:
        replaceWithNop(command);
        break;
    }
}

void SelAlignFilesDlg::onEscape(CommandC*& command)
{
    openSetup(command);
}

// Without an application there is no setup dialog to build, and the command is then left exactly
// as it came.
void SelAlignFilesDlg::openSetup(CommandC*& command)
{
    if (m_application == nullptr)
        return;
    selAlignReplaceBy(m_application->makeSetupDialog(), m_application, command);
}

void SelAlignFilesDlg::newAlignment(CommandC*& command)
{
    replaceWithNop(command);
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    // The negated comparison also refuses the limit itself and a value that is not a number: 1.0
    // shows the box, 1.1 goes on.
    if (!(getJobMemoryUsePercent() > SELALIGN_MIN_FREE_PERCENT))
    {
        IntMemoryFullDlgC box;
        box.run();
        return;
    }
    // With neither list focused the new alignment is a horizontal one. Both paths and the working
    // point are emptied whichever kind it is, so no element of an earlier load gets into the new
    // alignment.
    data->setHorizontalInWork(isVerticalFocused() ? 0 : 1);
    AlignmentC& alignment = data->getAlignment();
    alignment.horizontalPath().clear();
    alignment.verticalPath().clear();
    data->getWorkingPoint().clear();
    auto* creator = new DataCreatorDlgC();
    creator->setApplication(m_application);
    selAlignReplaceBy(creator, m_application, command);
}

// The path's kind picks the dialog family and its current element the dialog, so callers set the
// kind and call toFirst beforehand. On false the command is untouched and the caller can sound the
// alarm.
bool SelAlignFilesDlg::openReview(PathC& path, CommandC*& command)
{
    CommonBaseDlg* review = nullptr;
    if (path.getPathKind() == PATH_VERTICAL)
        review = VerticalSegmentDlgC::makeElementDialog(path.currentSegment(), VerticalSegmentDlgC::MODE_REVIEW);
    else
        review = SegmentDlgC::makeElementDialog(path.currentSegment(), SegmentDlgC::MODE_REVIEW);
    if (review == nullptr)
        return false;
    road3dedit::replaceDialog(*this, review, command);
    return true;
}

void SelAlignFilesDlg::editAlignment(CommandC*& command)
{
    replaceWithNop(command);
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    BusyStateGuardC busy;
    AlignmentC& alignment = data->getAlignment();
    if (isHorizontalFocused())
    {
        data->setHorizontalInWork(1);
        PathC& path = alignment.horizontalPath();
        path.setPathKind(PATH_HORIZONTAL);
        // The load goes by the displayed text. In an empty list that text is the word for none,
        // which must not be looked up as a name.
        if (data->getHorizontalList().getCount() > 0)
            data->loadAlignment(m_horizontalName, path, false);
        // Also after a failed load: the review shows the element whose
        // values are missing.
        if (data->getHorizontalList().getCount() > 0 && path.count() > 0)
        {
            path.toFirst();
            if (openReview(path, command))
                return;
        }
        devBeepAlarm();
        return;
    }
    FixStringT none;
    none.loadText(NO_ALIGNMENT_TEXT);
    if (isVerticalFocused() && data->getVerticalList().getCount() > 0 && !data->getVerticalList().getSeamFlag())
    {
        data->setHorizontalInWork(0);
        PathC& path = alignment.verticalPath();
        path.setPathKind(PATH_VERTICAL);
        // A failed profile load is reported but does not end the review. The box gets the station
        // at which the path now ends: a start of 1000 with elements of 250 in total gives 1250.
        if (!data->loadAlignment(m_verticalName, path, false))
        {
            Road3DStationMismatchDlgC box(path.getStartChainage() + path.totalLength());
            box.run();
        }
        if (path.count() > 0)
        {
            path.toFirst();
            if (openReview(path, command))
                return;
        }
    }
    // Reached when neither list has the focus, no profile is chosen, the path holds no element, or
    // no dialog shows its first one.
    devBeepAlarm();
}

void SelAlignFilesDlg::continueToDesignValues(CommandC*& command)
{
    replaceWithNop(command);
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    BusyStateGuardC busy;
    saveSelection();
    AlignmentC& alignment = data->getAlignment();
    alignment.requestFullSearch();
    alignment.loadStationPosition();
    PathC& horizontal = alignment.horizontalPath();
    horizontal.setPathKind(PATH_HORIZONTAL);
    // The horizontal alignment is required, so an empty list or a failed load stops here, with the
    // no-op already in place. The profile below is optional.
    if (data->getHorizontalList().getCount() <= 0 || !data->loadAlignment(m_horizontalName, horizontal, true))
    {
        Road3DNoAlignExistsDlgC box;
        box.run();
        return;
    }
    PathC& vertical = alignment.verticalPath();
    vertical.setPathKind(PATH_VERTICAL);
    FSR3dAlignmentIteratorExtendC& profiles = data->getVerticalList();
    // The path is emptied as well as switched off, so that elements of a profile loaded earlier do
    // not stay behind.
    if (profiles.getCount() <= 0 || profiles.getSeamFlag())
    {
        vertical.clear();
        alignment.setUseProfile(0);
    }
    else
    {
        // The box only informs: the profile is switched on afterwards, with what the load left in
        // the path.
        if (!data->loadAlignment(m_verticalName, vertical, false))
        {
            Road3DStationMismatchDlgC box(vertical.getStartChainage() + vertical.totalLength());
            box.run();
        }
        alignment.setUseProfile(1);
    }
    auto* values = new EnterValuesDlgC();
    values->setApplication(m_application);
    selAlignReplaceBy(values, m_application, command);
}

void SelAlignFilesDlg::deleteAlignment(CommandC*& command)
{
    replaceWithNop(command);
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    char horizontal[SELALIGN_NAME_BUFFER] = {};
    char vertical[SELALIGN_NAME_BUFFER] = {};
    // The focus is read once, so that the flag, the list and the name deleted below belong to the
    // same alignment even after the question box has been on the screen.
    const bool horizontalFocused = isHorizontalFocused();
    if (!horizontalFocused && !isVerticalFocused())
        return;
    data->setHorizontalInWork(horizontalFocused ? 1 : 0);
    FSR3dAlignmentIteratorExtendC& list = horizontalFocused ? data->getHorizontalList() : data->getVerticalList();
    if (list.getCount() <= 0 || list.getSeamFlag())
    {
        devBeepAlarm();
        return;
    }
    if (!m_horizontalName.toNarrow(horizontal, sizeof horizontal))
        horizontal[0] = '\0';
    if (!m_verticalName.toNarrow(vertical, sizeof vertical))
        vertical[0] = '\0';
    int answer = 0;
    {
        Road3DDelAlgnDlgC box;
        answer = box.run();
    }
    // Any answer but 1 leaves storage and lists as they are.
    if (answer != 1)
        return;
    BusyStateGuardC busy;
    // A deletion the storage refused says so; the list shows what is left.
    const bool deleted = deleteAlignmentJob(horizontalFocused ? horizontal : vertical, SELALIGN_NAME_BUFFER);
    // The current record may be the one just deleted, so the iterator is invalidated and restarted
    // before any name is read from it.
    list.invalidate();
    list.start(false);
    updateNames(true);
    // The deletion may have made room. The full mark is taken back only if the storage opened, the
    // mark is set and a new check no longer finds the memory full.
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage != nullptr && !storage->isOpenFailed() && storage->isMemoryFull() &&
        !storage->checkMemoryFull(nullptr))
        storage->setMemoryFull(false);
    if (!deleted)
    {
        IntMemoryFullDlgC box;
        box.run();
    }
}
