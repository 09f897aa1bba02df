#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/roads/road3d/CommonBaseDlg.h"
#include "app/storage/FSRecordRefT.h"

class PathC;
class SelectionListAdgC;
class SoftkeysAdgC;

// The alignment selection (12140), the hub of the road 3D program: one
// stored horizontal alignment and one profile (or none) at a time, stepped
// with the left and right keys; from here a new alignment is named, the
// chosen one reviewed or deleted, or the pair taken to the design values.
// The choice is kept in system texts 1005 and 1006 while other dialogs
// replace this one.
class SelAlignFilesDlg : public CommonBaseDlg
{
public:
    static constexpr std::int16_t DIALOG_ID = 12140;
    static constexpr std::int16_t HORIZONTAL_LIST = 12141;
    static constexpr std::int16_t VERTICAL_LIST = 12142;
    static constexpr std::int16_t SOFTKEYS = 12143;
    static constexpr std::int16_t KEY_SETUP = 12144;
    static constexpr std::int16_t KEY_NEW = 12145;
    static constexpr std::int16_t KEY_REVIEW = 12146;
    static constexpr std::int16_t KEY_CONTINUE = 12147;
    static constexpr std::int16_t KEY_DELETE = 12148;
    // "None": no stored alignment, or no profile.
    static constexpr TEXT_ID NO_ALIGNMENT_TEXT = 12831;

    SelAlignFilesDlg();
    ~SelAlignFilesDlg() override;
    SelAlignFilesDlg(const SelAlignFilesDlg&) = delete;
    SelAlignFilesDlg& operator=(const SelAlignFilesDlg&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;
    void onEscape(CommandC*& command) override;
    void onKey(EventC* event, CommandC*& command) override;

    void updateNames(bool restart);
    void saveSelection();
    void restoreSelection();
    // The job name of the alignment head record; empty when it does not load.
    static void readJobName(const FSRecordRefT& ref, char (&name)[18]);

    void openSetup(CommandC*& command);
    void newAlignment(CommandC*& command);
    void editAlignment(CommandC*& command);
    void continueToDesignValues(CommandC*& command);
    void deleteAlignment(CommandC*& command);

    const FixStringT& getHorizontalName() const { return m_horizontalName; }
    const FixStringT& getVerticalName() const { return m_verticalName; }
    bool isHorizontalFocused() const;
    bool isVerticalFocused() const;

private:
    void onCommand(CommandC*& command) override;
    // The review of the path's first element; false while the editors are
    // not in the program.
    bool openReview(PathC& path, CommandC*& command);

    SelectionListAdgC* m_horizontalList;
    SelectionListAdgC* m_verticalList;
    SoftkeysAdgC* m_softkeys;
    FixStringT m_horizontalName;
    FixStringT m_verticalName;
    UserCmdC m_command;
};
