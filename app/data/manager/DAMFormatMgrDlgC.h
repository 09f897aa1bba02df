#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class ApplicationC;
class DamApplC;
class SelectionListAdgC;
class SoftkeysAdgC;

// The format manager (dialog 14770): the user format files of the formats
// folder, one name at a time, stepped with left and right (wrapping), and
// deleted one or all at once. The built-in formats and the DXF format are
// never listed. The format list is built for each need and dropped again,
// so a deletion is always done on the folder as it is now.
class DAMFormatMgrDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14770;
    static constexpr std::int16_t FORMAT_FIELD = 14771;
    static constexpr std::int16_t SOFTKEYS = 14772;
    static constexpr std::int16_t SOFTKEY_BACK = 14773;
    static constexpr std::int16_t SOFTKEY_DELETE_ALL = 14774;
    static constexpr std::int16_t SOFTKEY_DELETE = 14775;
    static constexpr TEXT_ID NONE_TEXT = 195;

    // A listed format: its name and its index in the format list.
    struct EntryT
    {
        std::string name;
        std::int32_t index;
    };

    explicit DAMFormatMgrDlgC(ApplicationC& application);
    ~DAMFormatMgrDlgC() override;
    DAMFormatMgrDlgC(const DAMFormatMgrDlgC&) = delete;
    DAMFormatMgrDlgC& operator=(const DAMFormatMgrDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override {}

    void loadFormats();
    void showCurrent();

    const std::vector<EntryT>& entries() const { return m_entries; }
    std::int16_t getCurrent() const { return m_current; }
    const FixStringT& getShown() const { return m_shown; }
    std::int32_t getSoftkeyState(std::int16_t id) const;

private:
    void onKey(std::int32_t key, CommandC*& command);
    void onSoftkey(CommandC*& command);
    void returnToMenu(CommandC*& command);
    void deleteAll(CommandC*& command);
    void deleteCurrent(CommandC*& command);

    DamApplC* m_application;
    std::vector<EntryT> m_entries;
    std::int16_t m_current;
    bool m_needsLoading;
    FixStringT m_shown;
    UserCmdC m_command;
    SelectionListAdgC* m_formatField;
    SoftkeysAdgC* m_softkeys;
};
