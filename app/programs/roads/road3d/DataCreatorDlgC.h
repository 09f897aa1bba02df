#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/roads/road3d/CommonBaseDlg.h"

class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The naming of a new alignment (12160): its name and whether it is a
// horizontal alignment (job "ALN_" and the name) or a profile ("PRF_" and
// the name). Nothing is stored here: the editor writes the job when the
// alignment is complete.
class DataCreatorDlgC : public CommonBaseDlg
{
public:
    static constexpr std::int16_t DIALOG_ID = 12160;
    static constexpr std::int16_t NAME_FIELD = 12161;
    static constexpr std::int16_t KIND_LIST = 12162;
    static constexpr std::int16_t SOFTKEYS = 12163;
    static constexpr std::int16_t KEY_BACK = 12164;
    static constexpr std::int16_t KEY_CLEAR = 12165;
    static constexpr std::int16_t KEY_CREATE = 12166;
    static constexpr TEXT_ID HORIZONTAL_TEXT = 180;
    static constexpr TEXT_ID VERTICAL_TEXT = 181;
    // "ALN_" or "PRF_" and the name fit the 16 characters of a job name
    // (the alignment import's limit too).
    static constexpr std::uint32_t NAME_LIMIT = 12;
    // The editor offers no "*", "/" and "?" in the name.
    static constexpr std::uint32_t NAME_OPTIONS = 1 | 2 | 4 | 32;

    DataCreatorDlgC();
    ~DataCreatorDlgC() override;
    DataCreatorDlgC(const DataCreatorDlgC&) = delete;
    DataCreatorDlgC& operator=(const DataCreatorDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override {}
    void onEscape(CommandC*& command) override;

    // Whether an unflagged alignment of that job name and kind (0, 1) is
    // stored.
    static bool alignmentExists(const char* jobName, int kind);
    void createAlignment(CommandC*& command);
    void backToSelection(CommandC*& command);
    void clearName() { m_name.clear(); }

    FixStringT& getName() { return m_name; }
    SelectionListAdgC* getKindList() const { return m_kindList; }
    bool isNameFocused() const;

private:
    void onCommand(CommandC*& command) override;
    void refuseName();

    FixStringT m_name;
    StringAdgC* m_nameField;
    SelectionListAdgC* m_kindList;
    SoftkeysAdgC* m_softkeys;
    UserCmdC m_command;
};
