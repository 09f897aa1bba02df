#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Kind of a folder entry; the parent entry "..." is a folder.
enum FileEntryKindT : std::int32_t
{
    FILE_ENTRY_NONE = 0,
    FILE_ENTRY_FOLDER = 1,
    FILE_ENTRY_FILE = 2,
};

// One entry of the shown folder as the filling dialog formatted it.
struct FileEntryT
{
    static constexpr std::size_t TEXT_UNITS = 256;

    FileEntryKindT kind = FILE_ENTRY_NONE;
    char16_t date[TEXT_UNITS] = {};
    char16_t time[TEXT_UNITS] = {};
    char16_t name[TEXT_UNITS] = {};
    char16_t size[TEXT_UNITS] = {};
    char16_t extra[TEXT_UNITS] = {};
};

// The one list of folder entries that the file manager, the transfer dialogs,
// the upload dialogs and the data manager share: the entries of the shown
// folder, the folder path, the selection and the values these dialogs hand
// each other. The first user that asks creates it and only that owner frees
// it. Every text setter refuses a text longer than its field (false, field
// unchanged), so no caller can run a field over.
class FileListC
{
public:
    static constexpr std::uint8_t OWNER_DATA_MANAGER = 0; // also the firmware upload
    static constexpr std::uint8_t OWNER_FILE_MANAGER = 1;
    static constexpr std::size_t PATH_UNITS = 257;
    static constexpr std::size_t TEXT_UNITS = FileEntryT::TEXT_UNITS;

    // The list, created empty for this owner when none exists; null only
    // when memory for it could not be had.
    static FileListC* instance(std::uint8_t owner);
    // The list when one exists, without creating one.
    static FileListC* existing() { return s_instance; }
    // Frees the list when the owner created it; otherwise nothing.
    static void release(std::uint8_t owner);

    FileListC(const FileListC&) = delete;
    FileListC& operator=(const FileListC&) = delete;

    std::uint8_t getOwner() const { return m_owner; }
    void addEntry(const FileEntryT& entry) { m_entries.push_back(entry); }
    void clear() { m_entries.clear(); }
    std::size_t getCount() const { return m_entries.size(); }
    std::uint16_t getCount16() const { return static_cast<std::uint16_t>(m_entries.size()); }
    // Beyond the last entry: the out entry emptied, 0.
    int getEntry(std::size_t index, FileEntryT& entry) const;

    // The selected index, 16-bit arithmetic without a range check.
    std::uint16_t getSelected() const { return m_selected; }
    void setSelected(std::uint16_t index) { m_selected = index; }
    void moveSelectionBack(std::uint16_t n) { m_selected = static_cast<std::uint16_t>(m_selected - n); }
    void moveSelectionForward(std::uint16_t n) { m_selected = static_cast<std::uint16_t>(m_selected + n); }
    void clearSelection() { m_selected = 0; }

    bool setPath(const char16_t* path);
    const char16_t* getPath() const { return m_path; }
    bool setLabel(const char16_t* label);
    const char16_t* getLabel() const { return m_label; }
    bool setFocusName(const char16_t* name);
    const char16_t* getFocusName() const { return m_focusName; }
    void setTargetCode(std::int32_t code) { m_targetCode = code; }
    std::int32_t getTargetCode() const { return m_targetCode; }
    void setTransferPage(std::int32_t page) { m_transferPage = page; }
    std::int32_t getTransferPage() const { return m_transferPage; }
    void setLineIndex(std::uint16_t index) { m_lineIndex = index; }
    std::uint16_t getLineIndex() const { return m_lineIndex; }
    void clearLineIndex() { m_lineIndex = 0; }
    bool setDestination(const char16_t* text, std::uint16_t number);
    const char16_t* getDestination(std::uint16_t* number = nullptr) const;

    // With a label: label and path copied, 1. Without: an empty label, the
    // path, 0. The out buffers hold TEXT_UNITS and PATH_UNITS units.
    int getFolder(char16_t* path, char16_t* label) const;
    // Parent entry first, then folders, then files, each by name (case
    // ignored); entries that compare equal keep their order.
    void sort();
    // Renames every entry from index 1 on, sorts, and selects the last entry
    // (from index 1) that carries the new name. False when the new name does
    // not fit a name field (nothing renamed).
    bool renameEntry(const char16_t* oldName, const char16_t* newName);
    // An existing file: the label becomes its name. Otherwise the label is
    // emptied and the list descends into the folder (not for "...", and not
    // when path, "\" and name would pass 256 units: path unchanged, false).
    bool openSelected();

    // The name order of the sort: units folded to lower case (ASCII and the
    // Windows-1252 letters), then compared unit by unit; <0, 0, >0.
    static int compareNames(const char16_t* left, const char16_t* right);

private:
    explicit FileListC(std::uint8_t owner);
    ~FileListC() = default;

    static FileListC* s_instance;

    std::vector<FileEntryT> m_entries;
    std::uint16_t m_selected = 0;
    char16_t m_path[PATH_UNITS] = {};
    std::int32_t m_targetCode = 0;
    std::uint8_t m_owner;
    char16_t m_label[TEXT_UNITS] = {};
    char16_t m_focusName[PATH_UNITS] = {};
    std::int32_t m_transferPage = 0;
    std::uint16_t m_lineIndex = 0;
    char16_t m_destination[TEXT_UNITS] = {};
    std::uint16_t m_destinationNumber = 0;
};
