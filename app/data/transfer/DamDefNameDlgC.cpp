/*
 * Turns a picked import file into a target name and into the dialog that imports it. The
 * constructor reads folder and file name from the file list, derives the import kind from them and
 * fills the text lines and the proposed name. The import softkey leads to startImport, which
 * checks the typed name, settles with the operator what happens to data already stored under it,
 * and hands over to the dialog importDialogOf picks. m_type steers these steps, and m_roadJob is
 * valid only after targetExists has run for the same name.
 */
#include "app/data/transfer/DamDefNameDlgC.h"

#include <cctype>
#include <cstring>

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/data/files/FileManagerApplC.h"
#include "app/data/files/FileNameRules.h"
#include "app/data/transfer/DAMAsciImportDefDlgC.h"
#include "app/data/transfer/DAMDXFOptionDlgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamFixJobExistDlgC.h"
#include "app/data/manager/DamFormatExistDlgC.h"
#include "app/data/manager/DamRoadJobExistDlgC.h"
#include "app/data/manager/DamRoadJobInvalidDlgC.h"
#include "app/data/manager/DamUploadCRFDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/data/transfer/DAMImpCListStsDlgC.h"
#include "app/data/transfer/DAMImpFrtStsDlgC.h"
#include "app/data/transfer/DAMImpJobStsDlgC.h"
#include "app/data/transfer/DAMImpRoadStsDlgC.h"
#include "app/data/transfer/DAMImpXmlStsDlgC.h"
#include "app/data/transfer/DAMImportDataDlgC.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/services/DamDataNotDeletedDlgC.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/NotAvailableBox.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSR3dItemC.h"
#include "app/storage/FSR3dJobIteratorC.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace
{
// Indexed by m_type - 1, in the order of ImportTypeT: a road (2) reads entry 1, text 7937, and
// "other" (5) shares the job's title 7936.
const TEXT_ID DEFNAME_TITLES[] = {7936, 7937, 7938, 7939, 7936};
const TEXT_ID DEFNAME_TYPE_TEXTS[] = {7979, 7979, 7980, 7981, 7979};
// The name of the data manager's transfer for the "not available" box when
// the definition dialogs find no data manager to run in.
const TEXT_ID DEFNAME_DEFINITION_NAME = 7936;
const std::uint8_t DEFNAME_TRANSFER_USE = 7;
const std::int16_t DEFNAME_BUSY_ADGET = 21;
// The name field refuses what the job and file names cannot hold.
const std::uint32_t DEFNAME_NAME_OPTIONS = 1 | 2 | 4 | 32 | 64;
const std::int32_t DEFNAME_FORMAT_GSI = 0;
const std::int32_t DEFNAME_FORMAT_XML = 2;
const std::int32_t DEFNAME_FORMAT_DXF = 4;

// Changes a to z only and leaves other characters as they are, which is enough because the results
// are compared with plain ASCII extensions and prefixes.
std::u16string defNameUpper(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return out;
}

// Takes what follows the last dot: "a.b.gsi" gives "GSI", while "name." and a name without a dot
// both give an empty string.
std::u16string defNameExtension(std::u16string_view fileName)
{
    const std::size_t dot = fileName.rfind(u'.');
    return dot == std::u16string_view::npos ? std::u16string() : defNameUpper(fileName.substr(dot + 1));
}

bool defNameRoadPrefix(std::u16string_view name)
{
    const std::u16string head = defNameUpper(name.substr(0, 3));
    return head == u"ALN" || head == u"PRF";
}

// The prefix of a road name upper-cased ("ALN" or "PRF"), and the rest
// after it less one "_" (and for a target, one blank).
std::string defNameUpperPrefix(const char* name)
{
    std::string prefix;
    // A name shorter than three characters gives a shorter prefix, which then matches neither
    // "ALN" nor "PRF". The cast to unsigned char is needed because toupper is undefined for
    // negative values.
    for (int i = 0; i < 3 && name[i] != '\0'; ++i)
        prefix.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(name[i]))));
    return prefix;
}

bool defNameEqualNoCase(const std::string& a, const std::string& b)
{
    return plat::foldCase(plat::ansiToWide(a)) == plat::foldCase(plat::ansiToWide(b));
}

// Used where the import stops. answerExistingJob returns null for "go on", so stopping needs a
// real command.
CommandC* defNameNop()
{
    return new NopCmdC();
}
} // namespace

DamDefNameDlgC::DamDefNameDlgC()
    : TransferDialogC(DIALOG_ID), m_command(CMD_KIND_USER, 0), m_softkeys(new SoftkeysAdgC(SOFTKEYS)),
      m_titleLine(new TitleStringAdgC(TITLE, &m_title)),
      m_fileLine(new StringAdgC(FILE_LINE, &m_fileText, nullptr)),
      m_folderLine(new StringAdgC(FOLDER_LINE, &m_folderText, nullptr)),
      m_nameField(new StringAdgC(NAME_FIELD, &m_name, nullptr)),
      m_typeLine(new StringAdgC(TYPE_LINE, &m_typeText, nullptr)), m_type(TYPE_OTHER), m_savedMode(0)
{
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_IMPORT, &m_command);
    m_nameField->addOptions(DEFNAME_NAME_OPTIONS);
    for (StringAdgC* line : {m_fileLine, m_folderLine, m_typeLine})
        line->setAlignment(StringAdgC::ALIGN_LEFT);
    m_nameField->setAlignment(StringAdgC::ALIGN_LEFT);

    FileListC* list = FileListC::existing();
    if (list != nullptr)
    {
        char16_t path[FileListC::PATH_UNITS] = {};
        char16_t label[FileListC::TEXT_UNITS] = {};
        list->getFolder(path, label);
        m_folder = path;
        m_label = label;
        // Read before setTargetCode overwrites it below; the destructor writes this value back.
        m_savedMode = list->getTargetCode();
    }
    m_type = typeOfFile(m_label);
    if (list != nullptr)
        list->setTargetCode(m_type);

    // Selects the format that fits the extension. importDialogOf opens its own FormatListC later
    // and reads the selected index from it, so for a job the choice made here decides which dialog
    // follows. Other extensions leave the selection alone.
    const std::u16string extension = defNameExtension(m_label);
    if (extension == u"GSI" || extension == u"DXF" || extension == u"XML")
    {
        FormatListC formats(false);
        if (extension == u"GSI")
        {
            // GSI is always there.
            devSetStatus(STATUS_SELECTED_FORMAT, DEFNAME_FORMAT_GSI);
            formats.selectFormat(DEFNAME_FORMAT_GSI);
        }
        else
            formats.selectFormat(extension == u"DXF" ? DEFNAME_FORMAT_DXF : DEFNAME_FORMAT_XML);
    }

    // The kinds start at 1, hence the - 1. typeOfFile returns only 1 to 5, so the index stays
    // within the five entries of both tables.
    m_title.loadText(DEFNAME_TITLES[m_type - 1]);
    m_typeText.loadText(DEFNAME_TYPE_TEXTS[m_type - 1]);
    m_typeText.appendNarrow("  ");
    m_fileText.assignWide(m_label.c_str());
    m_folderText.assignWide(shortenPath(m_folder).c_str());
    m_name.assignNarrow(proposedName(m_label).c_str());
}

DamDefNameDlgC::~DamDefNameDlgC()
{
    // The dialog is hidden while its adgets still exist. They were given the addresses of text
    // members, which are destroyed only after this body, so the adgets have to go first.
    hide();
    // The file manager opens its import selection again as it was.
    if (FileListC* list = FileListC::existing())
        list->setTargetCode(m_savedMode);
    delete m_typeLine;
    delete m_nameField;
    delete m_folderLine;
    delete m_fileLine;
    delete m_titleLine;
    delete m_softkeys;
}

bool DamDefNameDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_fileLine->isUsable() && m_folderLine->isUsable() &&
           m_nameField->isUsable() && m_softkeys->isUsable();
}

// ---- the file and its names ---------------------------------------------------------

DamDefNameDlgC::ImportTypeT DamDefNameDlgC::typeOfFile(std::u16string_view fileName)
{
    if (fileName.find(u'.') == std::u16string_view::npos)
        return TYPE_OTHER;
    const std::u16string extension = defNameExtension(fileName);
    // The prefix counts for these three extensions only: "ALN_12.GSI" is a road and "Site.GSI" a
    // job, but "ALN.FRT" remains a format.
    if (extension == u"GSI" || extension == u"DXF" || extension == u"XML")
        return defNameRoadPrefix(fileName) ? TYPE_ROAD : TYPE_JOB;
    if (extension == u"FRT")
        return TYPE_FORMAT;
    if (extension == u"CLS")
        return TYPE_CODE_LIST;
    // A file such as "points.txt" ends up here and is imported through the ASCII definition
    // dialog.
    return TYPE_OTHER;
}

std::string DamDefNameDlgC::proposedName(std::u16string_view fileName)
{
    const std::size_t dot = fileName.rfind(u'.');
    // The stem is made plain before it is cut, so the limit applies to the characters that are
    // really kept: a plain stem of 20 characters loses its last four.
    std::u16string stem = makePlainFileName(dot == std::u16string_view::npos ? fileName : fileName.substr(0, dot));
    if (stem.size() > NAME_LIMIT)
        stem.resize(NAME_LIMIT);
    std::string narrow;
    for (char16_t c : stem)
        narrow.push_back(static_cast<char>(plat::wideCharToAnsi(c)));
    return narrow;
}

std::u16string DamDefNameDlgC::shortenPath(const std::u16string& path, std::size_t limit)
{
    std::u16string text = path;
    // With limit 19, "\Storage\Data\Project1" (22 characters) becomes "...\Data\Project1" (17) in
    // one round. After the first round the text starts with "...\", so the second backslash is at
    // index 4 or later; each further round drops at least four characters for the three dots it
    // adds, and the loop ends.
    while (text.size() > limit)
    {
        const std::size_t first = text.find(u'\\');
        const std::size_t second = first == std::u16string::npos ? first : text.find(u'\\', first + 1);
        if (second == std::u16string::npos)
        {
            // No folder is left to drop, so the tail is kept: at limit 19 the last 16 characters
            // after the dots. The limit must be at least 3, because limit - 3 is unsigned.
            text = u"..." + text.substr(text.size() - (limit - 3));
            break;
        }
        // One folder name goes at a time.
        text = u"..." + text.substr(second);
    }
    return text;
}

bool DamDefNameDlgC::isRoadName(const char* name)
{
    if (name == nullptr)
        return false;
    const std::string prefix = defNameUpperPrefix(name);
    return prefix == "ALN" || prefix == "PRF";
}

// Splits the target and each job name into prefix and rest and compares both parts. Target "aln
// main" gives "ALN" and "main", which matches the job "ALN_MAIN"; the name is returned as the job
// stores it, not as it was typed.
std::string DamDefNameDlgC::matchingRoadJob(const char* target)
{
    if (!isRoadName(target))
        return std::string();
    const std::string prefix = defNameUpperPrefix(target);
    std::string rest = target + 3;
    // Only one separator is dropped, so "ALN__A" keeps the rest "_A".
    if (!rest.empty() && (rest[0] == '_' || rest[0] == ' '))
        rest.erase(0, 1);
    FSR3dJobIteratorC jobs;
    jobs.setWrapAround(false);
    if (!jobs.start(false))
        return std::string();
    do
    {
        const char* name = jobs.getCurrent();
        if (name == nullptr)
            break;
        const std::string job = name;
        std::string found = "ALN";
        // The prefix is looked for in upper case and at any position, and text before it is
        // ignored: "X_PRF_7" counts as "PRF" with the rest "7".
        std::size_t at = job.find(found);
        if (at == std::string::npos)
        {
            found = "PRF";
            at = job.find(found);
        }
        // A name with neither ends the search.
        if (at == std::string::npos)
            return std::string();
        std::string jobRest = job.substr(at + 3);
        if (!jobRest.empty() && jobRest[0] == '_')
            jobRest.erase(0, 1);
        if (found == prefix && defNameEqualNoCase(rest, jobRest))
            return job;
    } while (jobs.next());
    return std::string();
}

bool DamDefNameDlgC::targetExists(const char* name)
{
    // Cleared first, so that a match for an earlier name cannot be taken for one of this name.
    m_roadJob.clear();
    switch (m_type)
    {
    case TYPE_JOB:
    case TYPE_OTHER:
    {
        FSJobIteratorC jobs;
        jobs.setWrapAround(false);
        if (!jobs.start(false))
            return false;
        do
        {
            const char* job = jobs.getJobName();
            if (job != nullptr && defNameEqualNoCase(job, name))
                return true;
        } while (jobs.next());
        return false;
    }
    case TYPE_ROAD:
        m_roadJob = matchingRoadJob(name);
        return !m_roadJob.empty();
    // Formats and code lists have their own questions in startImport.
    default:
        return false;
    }
}

bool DamDefNameDlgC::formatFileExists(const char* name)
{
    const char16_t* folder = devGetFormatsFilePath();
    if (folder == nullptr || name == nullptr)
        return false;
    // The platform matches names without regard to case.
    return plat::fileExists(std::u16string(folder) + u"\\" + makePlainFileName(plat::ansiToWide(name)) + u".FRT");
}

// ---- import -----------------------------------------------------------------------

void DamDefNameDlgC::focusName()
{
    if (auto* tree = dynamic_cast<DialogWdgC*>(getWidget()))
        tree->focusAdgetById(NAME_FIELD);
}

// The use is counted here, where an import dialog really follows. backAction builds its own
// command and is not counted.
CommandC* DamDefNameDlgC::replaceBy(DialogAdgC* dialog)
{
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    countProgramUse(DEFNAME_TRANSFER_USE);
    return replace;
}

// The cast also gives null when another application is on top. That null passes up through
// importDialogOf, and startImport then stops, with the box already shown here.
DamApplC* DamDefNameDlgC::dataManager()
{
    QuillIC* main = QuillIC::instance();
    auto* manager = main != nullptr ? dynamic_cast<DamApplC*>(main->getTopApplication()) : nullptr;
    if (manager == nullptr)
        showNotAvailableBox(DEFNAME_DEFINITION_NAME);
    return manager;
}

DialogAdgC* DamDefNameDlgC::asciiDefinitionDialog(const char* name, bool append)
{
    DamApplC* manager = dataManager();
    return manager != nullptr ? new DAMAsciImportDefDlgC(*manager, name, append) : nullptr;
}

DialogAdgC* DamDefNameDlgC::dxfOptionsDialog(const char* name, bool append)
{
    DamApplC* manager = dataManager();
    return manager != nullptr ? new DAMDXFOptionDlgC(*manager, name, append) : nullptr;
}

// Append reaches only the dialogs for jobs and "other" files. For roads, formats and code lists
// startImport has already settled whether existing data is replaced.
DialogAdgC* DamDefNameDlgC::importDialogOf(const char* name, bool append)
{
    switch (m_type)
    {
    case TYPE_JOB:
    {
        // A drawing goes to the DXF options whatever format is selected.
        if (defNameExtension(m_label) == u"DXF")
            return dxfOptionsDialog(name, append);
        FormatListC formats(false);
        const std::int32_t index = formats.getSelectedFormatIndex();
        if (index == DEFNAME_FORMAT_GSI)
            return new DAMImpJobStsDlgC(name, append);
        if (index == DEFNAME_FORMAT_XML)
            return new DAMImpXmlStsDlgC(name, append);
        if (index == DEFNAME_FORMAT_DXF)
            return dxfOptionsDialog(name, append);
        // A selected format other than these three has no import dialog, and startImport takes the
        // null as a reason to stop.
        return nullptr;
    }
    case TYPE_ROAD:
        return new DAMImpRoadStsDlgC(name);
    case TYPE_FORMAT:
        return new DAMImpFrtStsDlgC(name);
    case TYPE_CODE_LIST:
        return new DAMImpCListStsDlgC(name);
    default:
        return asciiDefinitionDialog(name, append);
    }
}

// Null means the import goes on: after answer 1 with the old job gone, after answer 2 with append
// set. A command means it stops here, and the caller returns that command.
CommandC* DamDefNameDlgC::answerExistingJob(const char* name, bool& append)
{
    DamFixJobExistDlgC box;
    switch (box.run())
    {
    case 1:
    {
        {
            // The inner block ends the busy display's life before the failure box can run.
            BusyStateAdgC busy(DEFNAME_BUSY_ADGET);
            busy.show();
            deleteJob(name);
        }
        // An import on top of a job that is still there would mix both.
        if (targetExists(name))
        {
            DamDataNotDeletedDlgC failed;
            failed.run();
            return defNameNop();
        }
        return nullptr;
    }
    case 2:
        append = true;
        return nullptr;
    case 3:
    {
        auto* start = new ApplCmdC();
        start->setOperation(new FileManagerApplC(), APPL_OP_START);
        return start;
    }
    default:
        return defNameNop();
    }
}

// Runs the checks in a fixed order: name, existing data, road prefix, format file, code list.
// Existing data is deleted only after its box was answered with 1, and any refusal leaves through
// a command before the import dialog is created.
CommandC* DamDefNameDlgC::startImport()
{
    const std::u16string typed = trimBlanks(std::u16string(m_name.data(), m_name.length()));
    // A field holding only blanks counts as empty too.
    if (typed.empty())
    {
        devBeepAlarm();
        return defNameNop();
    }
    // The name becomes a job, road or format file name: nothing a file
    // name cannot hold.
    std::u16string plain = makePlainFileName(typed);
    // The buffer below holds 16 characters and the terminator, which comes from its zero filling,
    // so a longer name must be cut before the copy.
    if (plain.size() > NAME_LIMIT)
        plain.resize(NAME_LIMIT);
    char name[NAME_LIMIT + 1] = {};
    for (std::size_t i = 0; i < plain.size(); ++i)
        name[i] = static_cast<char>(plat::wideCharToAnsi(plain[i]));

    bool append = false;
    if (targetExists(name))
    {
        if (m_type == TYPE_ROAD)
        {
            DamRoadJobExistDlgC box;
            if (box.run() != 1)
                return defNameNop();
            BusyStateAdgC busy(DEFNAME_BUSY_ADGET);
            busy.show();
            // The job to delete is the one targetExists remembered, since its stored name may
            // differ from the typed one in case or separator. strncpy leaves the last byte alone,
            // so the zeroed buffer stays terminated.
            char job[FS_TEXT_CAPACITY] = {};
            std::strncpy(job, m_roadJob.c_str(), sizeof job - 1);
            deleteAlignmentJob(job, sizeof job);
        }
        else if (CommandC* answer = answerExistingJob(name, append))
            return answer;
    }
    // A name that matched a road job already has its prefix, so this stops new names such as
    // "Main".
    if (m_type == TYPE_ROAD && !isRoadName(name))
    {
        DamRoadJobInvalidDlgC box;
        box.run();
        return defNameNop();
    }
    if (m_type == TYPE_FORMAT && formatFileExists(name))
    {
        DamFormatExistDlgC box;
        if (box.run() != 1)
        {
            focusName();
            return defNameNop();
        }
        FormatListC formats(false);
        const std::u16string target = makePlainFileName(plat::ansiToWide(name)) + u".FRT";
        // The format list is asked first, from entry 4 on, by comparing only the file part of each
        // path with the target, case ignored. Deleting by path is the fallback when no entry was
        // deleted.
        bool deleted = false;
        for (std::int32_t i = 4; i < formats.getFormatCount() && !deleted; ++i)
        {
            char16_t path[FileListC::PATH_UNITS] = {};
            if (formats.getFormatPath(i, path, FileListC::PATH_UNITS) == 0)
                continue;
            const std::u16string entry = path;
            const std::size_t slash = entry.rfind(u'\\');
            const std::u16string file = slash == std::u16string::npos ? entry : entry.substr(slash + 1);
            if (plat::foldCase(file) == plat::foldCase(target))
                deleted = formats.deleteFormatFile(i) != 0;
        }
        // A file the list could not load is the one replaced too.
        if (!deleted)
            devDeleteFile((std::u16string(devGetFormatsFilePath()) + u"\\" + target).c_str(), true);
    }
    // No stored name is compared for a code list; the question comes each time.
    if (m_type == TYPE_CODE_LIST)
    {
        DamUploadCRFDlgC box;
        if (box.run() != 1)
            return defNameNop();
        // The stored list is replaced by the import once the whole file is
        // read, never before.
    }
    BusyStateAdgC busy(DEFNAME_BUSY_ADGET);
    busy.show();
    DialogAdgC* dialog = importDialogOf(name, append);
    // Either no data manager was on top or the selected format has no dialog; the operator stays
    // with the typed name.
    if (dialog == nullptr)
        return defNameNop();
    return replaceBy(dialog);
}

// When waitForStick returns false, the import source page takes this dialog's place. Otherwise the
// file manager is started directly to pick another file.
CommandC* DamDefNameDlgC::backAction()
{
    if (!waitForStick())
    {
        auto* replace = new DlgCmdC();
        replace->setOperation(new DAMImportDataDlgC(), DLG_OP_REPLACE);
        return replace;
    }
    auto* start = new ApplCmdC();
    start->setOperation(new FileManagerApplC(), APPL_OP_START);
    return start;
}

void DamDefNameDlgC::filterCommand(CommandC*& command)
{
    // Only user commands from this dialog's own softkey bar are handled here; the rest goes to the
    // base class. Both softkeys share m_command, so the bar has to be asked which one was pressed.
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const std::int16_t softkey = m_softkeys->getPressedSoftkey();
    if (softkey == SOFTKEY_BACK)
        replace(command, backAction());
    else if (softkey == SOFTKEY_IMPORT)
        replace(command, startImport());
    else
        replace(command, nullptr);
}
