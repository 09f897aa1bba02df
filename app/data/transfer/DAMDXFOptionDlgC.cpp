/*
 * Collects the options of a DXF import and passes them on in a DxfImportC record. A dialog made
 * from a job name scans the picked file on activation to fill the record's layers and tags; one
 * made from an existing record shows what that record holds. Edits stay in the adgets and members
 * until onContinue() writes them to the record. From there the record moves to the layer dialog if
 * there are several layers, or is handed to the import. handleEvent() and filterCommand() bring
 * keys and softkeys to onKey(), onBack() and onContinue().
 */
#include "app/data/transfer/DAMDXFOptionDlgC.h"

#include <cstring>

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/transfer/DAMDXFLayerDlgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamAsciLayout.h"
#include "app/data/manager/DamDxfFile.h"
#include "app/data/transfer/DamImportHandOver.h"
#include "app/data/manager/DamKeyFirst.h"
#include "app/exchange/dxf/DxfImportC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"

namespace
{
const std::int32_t DXFOPT_HIDDEN = 2;
const std::int32_t DXFOPT_IDLE = 3;
const std::int32_t DXFOPT_SHOWN = 0;
const TEXT_ID DXFOPT_ON = 197;
const TEXT_ID DXFOPT_OFF = 198;
const TEXT_ID DXFOPT_TRANSFER_NAME = 27067;

// Deletes the old command and stores the new one, so the slot keeps a single owned command. The
// new one is already complete when the old one goes, since it is built as the argument.
void dxfOptReplace(CommandC*& command, CommandC* with)
{
    delete command;
    command = with;
}

// An 8-bit name as the 56 characters a field holds.
void dxfOptShowName(FixStringT& text, const char* name)
{
    // Zero-filled and one longer than the copy can be, so the text stays terminated even when the
    // name is cut.
    char cut[FixStringT::MAX_LENGTH + 1] = {};
    std::memcpy(cut, name, strnlen(name, FixStringT::MAX_LENGTH));
    text.assignNarrow(cut);
}
} // namespace

// Starts with an empty layer and tag list for scanFile() to fill. The first item of each list is
// preselected, which means lines off and block references on.
DAMDXFOptionDlgC::DAMDXFOptionDlgC(DamApplC& application, const char* jobName, bool append)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_record(std::make_unique<DxfImportC>()),
      m_append(append), m_scanOnActivate(1), m_height(DEFAULT_HEIGHT_TEST), m_tagIndex(0),
      m_command(CMD_KIND_USER, 0), m_prefixField(nullptr), m_tagLabelField(nullptr), m_heightField(nullptr),
      m_lines(nullptr), m_blocks(nullptr), m_tagList(nullptr), m_softkeys(nullptr)
{
    m_record->setJobName(jobName);
    m_record->layers().clear();
    m_record->tags().clear();
    m_prefix.loadText(PREFIX_TEXT);
    // The adget pointers are null until build() has run, so the options and selections have to be
    // set after it.
    build();
    m_prefixField->addOptions(PREFIX_OPTIONS);
    m_lines->setSelectionAndInitial(0);
    m_blocks->setSelectionAndInitial(0);
}

// Takes over a record that already carries layers, tags and choices, so m_scanOnActivate is 0. A
// null record is replaced by an empty one, because the rest of the class uses m_record unchecked.
DAMDXFOptionDlgC::DAMDXFOptionDlgC(DamApplC& application, std::unique_ptr<DxfImportC> record, bool append)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_record(std::move(record)), m_append(append),
      m_scanOnActivate(0), m_height(DEFAULT_HEIGHT_TEST), m_tagIndex(0), m_command(CMD_KIND_USER, 0),
      m_prefixField(nullptr), m_tagLabelField(nullptr), m_heightField(nullptr), m_lines(nullptr), m_blocks(nullptr),
      m_tagList(nullptr), m_softkeys(nullptr)
{
    if (m_record == nullptr)
        m_record = std::make_unique<DxfImportC>();
    dxfOptShowName(m_prefix, m_record->idPrefix());
    // The field ("No height at") shows the Z value that means no height,
    // the very value the importer compares with: the negated value it
    // showed made -9999.999 on the screen mean +9999.999 in the drawing.
    m_height = m_record->noHeightValue();
    build();
    // The two lists hold their items in opposite order: for lines "on" is item 1, for block
    // references it is item 0. onContinue() reads them back the same way.
    m_lines->setSelectionAndInitial(m_record->readLines() ? 1 : 0);
    m_blocks->setSelectionAndInitial(m_record->readBlockReferences() ? 0 : 1);
}

// Creates the adgets on top of member texts and values, so the texts they were given can change
// later without rebuilding them. Both constructors call it once.
void DAMDXFOptionDlgC::build()
{
    m_tagLabel.loadText(TAG_LABEL_TEXT);
    dam_ascii::padWithBlanks(m_tagLabel, TAG_LABEL_WIDTH);
    m_prefixField = new StringAdgC(PREFIX_FIELD, &m_prefix, nullptr);
    m_tagLabelField = new StringAdgC(TAG_LABEL, &m_tagLabel, nullptr);
    m_tagLabelField->setEditState(nullptr, DXFOPT_IDLE);
    m_tagLabelField->setAlignment(StringAdgC::ALIGN_LEFT);
    m_heightField = new DistanceAdgC(HEIGHT_FIELD, &m_height, nullptr, 0, 0.0);
    m_lines = new SelectionListAdgC(LINES_LIST);
    m_lines->addItemTextId(DXFOPT_OFF, &m_command);
    m_lines->addItemTextId(DXFOPT_ON, &m_command);
    m_blocks = new SelectionListAdgC(BLOCKS_LIST);
    m_blocks->addItemTextId(DXFOPT_ON, &m_command);
    m_blocks->addItemTextId(DXFOPT_OFF, &m_command);
    m_tagList = new SelectionListAdgC(TAG_LIST);
    // The tag list has one item, whose text is m_tagText. Stepping through tags replaces that text
    // and does not change the selection, and the arrows are kept on although there is a single
    // item.
    m_tagList->addItemText(&m_tagText, &m_command);
    m_tagList->setShowsArrowsAlways(true);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_CONTINUE, &m_command);
}

DAMDXFOptionDlgC::~DAMDXFOptionDlgC()
{
    // Hiding comes before the deletes, while the adgets are still there.
    hide();
    delete m_softkeys;
    delete m_tagList;
    delete m_blocks;
    delete m_lines;
    delete m_heightField;
    delete m_tagLabelField;
    delete m_prefixField;
}

void DAMDXFOptionDlgC::activate()
{
    // The scan must come before the test below, as it is what fills the tags of a new record. The
    // flag is not reset, so a later activation scans again.
    if (m_scanOnActivate == 1)
        scanFile();
    if (!m_record->tags().empty())
    {
        showTag();
        m_tagList->setEditState(this, DXFOPT_SHOWN);
        m_tagLabelField->setEditState(this, DXFOPT_IDLE);
    }
    else
    {
        m_tagText.clear();
        // Without tags there is nothing to choose, so the list and its label are both hidden.
        m_tagList->setEditState(this, DXFOPT_HIDDEN);
        m_tagLabelField->setEditState(this, DXFOPT_HIDDEN);
    }
    UserDialogAdgC::activate();
}

void DAMDXFOptionDlgC::scanFile()
{
    // Lives until the function returns, so it covers the whole scan and the early return as well.
    BusyStateGuardC busy;
    std::FILE* file = damOpenPickedFile();
    // If the file cannot be opened, the layers and tags stay as they are and the dialog opens with
    // them.
    if (file == nullptr)
        return;
    // Only names the record lacks are added: a second scan changes nothing.
    m_record->scanLayersAndTags(file, m_record->layers(), m_record->tags());
    std::fclose(file);
}

void DAMDXFOptionDlgC::showTag()
{
    const auto count = static_cast<std::uint16_t>(m_record->tags().size());
    if (count == 0)
    {
        m_tagText.clear();
        return;
    }
    // An index past the end falls back to the first tag, which keeps the access below in range.
    if (m_tagIndex >= count)
        m_tagIndex = 0;
    dxfOptShowName(m_tagText, m_record->tags()[m_tagIndex].name);
    m_tagList->setSelectionAndInitial(0);
}

// Steps in a circle. With 3 tags, forward from index 2 gives 0 and backward from 0 gives 2. The
// early return for an empty list keeps count - 1 from being used with a count of 0.
void DAMDXFOptionDlgC::stepTag(bool forward)
{
    const auto count = static_cast<std::uint16_t>(m_record->tags().size());
    if (count == 0)
        return;
    if (forward)
        m_tagIndex = static_cast<std::uint16_t>(m_tagIndex + 1 >= count ? 0 : m_tagIndex + 1);
    else
        m_tagIndex = static_cast<std::uint16_t>(m_tagIndex == 0 ? count - 1 : m_tagIndex - 1);
    showTag();
}

// Writes the options to the record before it is handed on, as both ways out take them from there.
CommandC* DAMDXFOptionDlgC::onContinue()
{
    m_record->setReadLines(m_lines->getSelection() != 0);
    m_record->setReadBlockReferences(m_blocks->getSelection() != 1);
    char prefix[DxfImportC::OPTION_TEXT_SIZE] = {};
    char whole[FixStringT::MAX_LENGTH + 1] = {};
    // The copy stops one short of the buffer size, so the zero fill ends the string. If the
    // conversion fails, the prefix stored is empty.
    if (m_prefix.toNarrow(whole, sizeof whole))
        std::memcpy(prefix, whole, strnlen(whole, sizeof prefix - 1));
    m_record->setIdPrefix(prefix);
    m_record->setNoHeightValue(m_height);
    // A tag chosen on an earlier pass stays chosen.
    if (!m_record->tags().empty() && m_tagIndex < m_record->tags().size())
        m_record->tags()[m_tagIndex].selected = 1;
    CommandC* command = nullptr;
    // With one layer or none there is nothing to pick, so the layer dialog is skipped.
    if (m_record->layers().size() > 1)
    {
        auto* replaceBy = new DlgCmdC();
        replaceBy->setOperation(new DAMDXFLayerDlgC(m_application, std::move(m_record), m_append), DLG_OP_REPLACE);
        // The moved record is replaced by an empty one, because record() and the other methods
        // dereference m_record as long as this dialog exists.
        m_record = std::make_unique<DxfImportC>();
        return replaceBy;
    }
    // The import keeps its own copy; this record goes with the dialog.
    m_application.replaceByProvided(createDxfImportStatusDialog(m_application, *m_record, m_append),
                                    DXFOPT_TRANSFER_NAME, command);
    return command;
}

CommandC* DAMDXFOptionDlgC::onBack()
{
    CommandC* command = nullptr;
    DialogAdgC* targetName = createImportTargetNameDialog(m_application);
    // The lists are emptied only if the target-name dialog could be created; otherwise this dialog
    // keeps its layers and tags.
    if (targetName != nullptr)
    {
        m_record->layers().clear();
        m_record->tags().clear();
    }
    m_application.replaceByProvided(targetName, DXFOPT_TRANSFER_NAME, command);
    return command;
}

void DAMDXFOptionDlgC::onKey(std::int32_t key, CommandC*& command)
{
    if (key == KEY_ESC)
    {
        dxfOptReplace(command, onBack());
        return;
    }
    if (key != KEY_LEFT && key != KEY_RIGHT)
        return;
    DialogWidgetIC* widget = getDialogWidget();
    // Left and right step the tag only while the tag list has the focus. In other fields the
    // command is left alone. The widget is tested for null before it is asked about the focus.
    if (m_record->tags().empty() || widget == nullptr || !widget->isFocusedChild(*m_tagList))
        return;
    stepTag(key == KEY_RIGHT);
    dxfOptReplace(command, new NopCmdC());
}

void DAMDXFOptionDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // onKey() gets its chance first; the base class sees the event only when damHandleKeyFirst()
    // returns false.
    if (!damHandleKeyFirst(*this, event, command, [this](std::int32_t key, CommandC*& slot) { onKey(key, slot); }))
        UserDialogAdgC::handleEvent(event, command);
}

void DAMDXFOptionDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The lists send the same m_command as the softkeys, so the target decides. A user command
    // from elsewhere becomes a NopCmdC, while other kinds go to the base class.
    if (command->getTarget() == m_softkeys)
    {
        const std::int16_t softkey = m_softkeys->getPressedSoftkey();
        if (softkey == SOFTKEY_BACK)
            dxfOptReplace(command, onBack());
        else if (softkey == SOFTKEY_CONTINUE)
            dxfOptReplace(command, onContinue());
        else
            dxfOptReplace(command, new NopCmdC());
        return;
    }
    dxfOptReplace(command, new NopCmdC());
}

bool DAMDXFOptionDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_prefixField->isUsable() && m_tagLabelField->isUsable() &&
           m_heightField->isUsable() && m_lines->isUsable() && m_blocks->isUsable() && m_tagList->isUsable() &&
           m_softkeys->isUsable();
}
