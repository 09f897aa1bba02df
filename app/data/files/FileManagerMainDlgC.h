#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/services/IndividualMsgBoxC.h"

class CommandC;
class FileListC;
class KeyEvtC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;
class TouchEvtC;
struct FileEntryT;

// The file manager's list of one folder of the removable memory: five rows
// of names beside an info column (date, time, size or version), a folder
// line and a paged title, and six softkeys (new folder, delete, info
// column, rename, format, select). Everything that crosses the file
// manager's border lives in the shared file list: the mode it was started
// in, the folder, the entries, the selection and the result. The adgets are
// numbered from the dialog id B: B+1 title, B+2 folder line, B+3 name head,
// B+4..B+8 names, B+9 info head, B+10..B+14 info texts, B+15 the softkey
// bar and B+16..B+21 its softkeys.
class FileManagerMainDlgC : public UserDialogAdgC
{
public:
    // The box of a folder whose path is longer than the list can hold: it
    // stays closed, and the box names it and says why.
    class DeepFolderBoxC : public IndividualMsgBoxC
    {
    public:
        explicit DeepFolderBoxC(const std::u16string& folderName);
    };
    // The box of a file picked for import that its content refuses for a
    // cause the extension box would misname (empty, a binary drawing): the
    // file named and why.
    class RefusedFileBoxC : public IndividualMsgBoxC
    {
    public:
        static constexpr std::uint8_t CAUSE_EMPTY = 0;
        static constexpr std::uint8_t CAUSE_BINARY_DRAWING = 1;
        RefusedFileBoxC(const std::u16string& fileName, std::uint8_t cause);
    };

    static constexpr int ROWS = 5;
    static constexpr std::int16_t TITLE = 1;
    static constexpr std::int16_t FOLDER_LINE = 2;
    static constexpr std::int16_t NAME_HEAD = 3;
    static constexpr std::int16_t FIRST_NAME = 4;
    static constexpr std::int16_t INFO_HEAD = 9;
    static constexpr std::int16_t FIRST_INFO = 10;
    static constexpr std::int16_t SOFTKEYS = 15;
    static constexpr std::int16_t SK_NEW_FOLDER = 16;
    static constexpr std::int16_t SK_DELETE = 17;
    static constexpr std::int16_t SK_INFO = 18;
    static constexpr std::int16_t SK_RENAME = 19;
    static constexpr std::int16_t SK_FORMAT = 20;
    static constexpr std::int16_t SK_SELECT = 21;

    // The info column.
    static constexpr std::int16_t INFO_DATE = 10;
    static constexpr std::int16_t INFO_TIME = 11;
    static constexpr std::int16_t INFO_SIZE = 12;
    static constexpr std::int16_t INFO_EXTRA = 13;

    static constexpr TEXT_ID TEXT_EXPLORE_TITLE = 14400;
    static constexpr TEXT_ID TEXT_DATE_HEAD = 14404;
    static constexpr TEXT_ID TEXT_TIME_HEAD = 14405;
    static constexpr TEXT_ID TEXT_SIZE_HEAD = 14408;
    static constexpr TEXT_ID TEXT_SELECT_TITLE = 14409;
    static constexpr TEXT_ID TEXT_BACKUP_TITLE = 14410;
    static constexpr TEXT_ID TEXT_TARGET_TITLE = 14411;
    static constexpr TEXT_ID TEXT_EXTRA_HEAD = 14412;
    static constexpr TEXT_ID TEXT_NAME_HEAD = 14413;

    // The folder symbol of the instrument's fonts.
    static constexpr char16_t FOLDER_SYMBOL = 0xA2;
    static constexpr std::int32_t KEY_PAGE = 18;
    static constexpr std::int16_t BUSY_ADGET = 21;

    FileManagerMainDlgC(std::int16_t dialogId, std::int32_t selectFlag);
    ~FileManagerMainDlgC() override;
    FileManagerMainDlgC(const FileManagerMainDlgC&) = delete;
    FileManagerMainDlgC& operator=(const FileManagerMainDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    // Reads the folder of the search pattern into the shared file list.
    virtual void fillList();
    // With the flag: the pattern from the list's folder, then fillList.
    void reloadFolder(bool flag);

    // The select action (softkey B+21; Enter with the select flag).
    CommandC* selectEntry();
    // The content check of the file picked for import: 1 accepted.
    int checkImportFile();
    // The firmware checks of the picked file: 1 accepted.
    int isLanguageAccepted();
    int isVersionAccepted();

    // Steps of the keys and softkeys, answered as the key handling answers.
    void cursorUp();
    void cursorDown();
    void pageForward();
    // Selects the row (a tap on its name); a row without an entry does nothing.
    void selectRow(int row);
    CommandC* openEntry();
    CommandC* back();
    CommandC* onSoftkey(std::int16_t offset);
    CommandC* deleteSelected();
    CommandC* formatStick();
    void nextInfoColumn();
    void showPage();
    void updateSoftkeys();

    // Texts as the page shows them. A date, time, size or version text for
    // the character width: 9 a column of 10, 10 a column of 9, other widths
    // leave the text as it is.
    static std::u16string decorate(const std::u16string& text, int charWidth, bool rightAligned);
    // The name of an entry in a name column of the width given (20 or 18).
    static std::u16string shownName(const FileEntryT& entry, std::size_t column);
    // Folder after folder replaced by "..." until the line fits the limit.
    static std::u16string shortenFolderLine(const std::u16string& folder, std::size_t limit);
    // Pages of five entries, and the page the title shows (0 entries: 1 page).
    static int pageCount(std::size_t count);
    static int shownPage(std::size_t count, int index, int row);
    // An entry's extension: the text after its last "." (none without one).
    static std::u16string extensionOf(const std::u16string& name);
    // Entries delete and rename leave alone: system files and the folders
    // the transfers use (and "DB", the job files of the internal memory).
    static bool isProtected(const FileEntryT& entry);

    std::int32_t getMode() const;
    std::int32_t getSelectFlag() const { return m_selectFlag; }
    int getCursorRow() const { return m_cursorRow; }
    std::int16_t getInfoColumn() const { return m_infoColumn; }
    int getVisibleRows() const { return m_visibleRows; }
    int getCharWidth() const { return m_charWidth; }
    const FixStringT& getShownTitle() const { return m_shownTitle; }
    const FixStringT& getFolderLine() const { return m_folderLine; }
    const FixStringT& getNameText(int row) const { return m_names[row]; }
    const FixStringT& getInfoText(int row) const { return m_infos[row]; }
    const FixStringT& getInfoHead() const { return m_infoHead; }
    const std::u16string& getPattern() const { return m_pattern; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }
    std::int16_t softkeyId(std::int16_t offset) const { return static_cast<std::int16_t>(getId() + offset); }
    // The removable memory's path the list is rooted in.
    static std::u16string root();

protected:
    FileListC* list() const { return m_list; }
    void setPattern(const std::u16string& folder);
    // How the texts of one listing show times: the instrument's offset from
    // UTC and the date format (status 224), read once a listing.
    struct TimeFormatT
    {
        std::int64_t offsetMs;
        short dateFormat;
    };
    static TimeFormatT timeFormat();
    // Formats an entry's date and time from a last-write time (seconds).
    static void setEntryTimes(FileEntryT& entry, std::int64_t seconds, const TimeFormatT& format, int charWidth);
    static void setText(char16_t (&field)[256], const std::u16string& text);

private:
    void firstActivation();
    void layout();
    void loadBaseTitle();
    void applyStartFolder();
    void focusRow();
    void goUp();
    void resetCursor();
    void adjustCursorAfterDelete();
    void selectAgainByName();
    bool handleKey(const KeyEvtC& key, CommandC*& command);
    void handleTouch(const TouchEvtC& touch, CommandC* fromWidgets);
    CommandC* endWithResult(std::int32_t result);
    CommandC* openDialog(DialogAdgC* dialog);
    bool isExportMode() const;
    bool isEmpty() const;
    int lastIndex() const;
    bool deleteFolderContent(const std::u16string& folder);

    UserCmdC m_command;
    FixStringT m_baseTitle;
    FixStringT m_shownTitle;
    FixStringT m_folderLine;
    FixStringT m_nameHead;
    FixStringT m_names[ROWS];
    FixStringT m_infoHead;
    FixStringT m_infos[ROWS];
    TitleStringAdgC* m_title;
    StringAdgC* m_folderField;
    StringAdgC* m_nameHeadField;
    StringAdgC* m_nameFields[ROWS];
    StringAdgC* m_infoHeadField;
    StringAdgC* m_infoFields[ROWS];
    SoftkeysAdgC* m_softkeys;
    FileListC* m_list;
    int m_cursorRow;
    std::int16_t m_infoColumn;
    std::u16string m_pattern;
    int m_visibleRows;
    int m_charWidth;
    std::int32_t m_selectFlag;
    bool m_firstActivation;
    bool m_reload;
};
