#pragma once
#include <cstdint>

#include "app/framework/ApplCmdC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/iproad/RodDataC.h"

class DialogAdgC;
class FncDlgC;

// The intersection-point road program (program 504, code 9): stakes out and
// surveys a road stored as principal points. One dialog at a time, by
// state; a finished dialog reports a dialog value that the table of
// onDialogResult maps to the next state. The road data live as long as the
// program.
class RodApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 9;
    static constexpr TEXT_ID TITLE_TEXT = 500;
    static constexpr std::int16_t SETUP_DIALOG = 2400;
    static constexpr std::int16_t START_SOFTKEY = 2413;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr std::uint8_t FNC_CODING_SUB_ID = 48;

    enum StateT : std::int32_t
    {
        STATE_NEW = 0,
        STATE_INITIAL = 1,
        STATE_SETUP = 2,
        STATE_MAIN_MENU = 3,
        STATE_EDIT_MENU = 4,
        STATE_LAYOUT_MENU = 5,
        STATE_TRANSMIT = 6,
        STATE_SURVEY_CRS = 7,
        STATE_CENTER_SIDE = 8,
        STATE_VIEW_FIXED = 9,
        STATE_EDIT_FIXED = 10,
        STATE_METHOD_MENU = 11,
        STATE_VIEW_PRINCIPAL = 12,
        STATE_EDIT_PRINCIPAL = 13,
        STATE_VIEW_IP = 14,
        STATE_EDIT_IP = 15,
        STATE_POINTS_MENU = 16,
        STATE_STAKE_RESULTS = 17,
        STATE_CROSS_SECTION_POINTS = 18,
        STATE_HIDDEN = 19,
        STATE_CLOSED = 20,
    };
    static constexpr int SLOTS = STATE_CROSS_SECTION_POINTS - STATE_SETUP + 1;

    RodApplC();
    ~RodApplC() override;
    RodApplC(const RodApplC&) = delete;
    RodApplC& operator=(const RodApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    bool isTopDialogUsable() const override;
    virtual bool hasTopDialog() const;

    // The one way the shown dialog changes; false when the old dialog did
    // not close cleanly or the new one is not on top.
    bool switchToState(std::int32_t state);
    // Whether the program holds the dialog of the state yet.
    static bool isStateBuilt(std::int32_t state);

    std::int32_t getState() const { return m_state; }
    std::int32_t getSavedState() const { return m_savedState; }
    DialogAdgC* getCurrentDialog() const { return m_current; }
    RodDataC& getData() { return m_data; }
    const FixStringT& getTitle() const { return m_title; }

private:
    DialogAdgC*& slotOf(std::int32_t state) { return m_slots[state - STATE_SETUP]; }
    DialogAdgC* slotOf(std::int32_t state) const { return m_slots[state - STATE_SETUP]; }
    static bool hasSlot(std::int32_t state) { return state >= STATE_SETUP && state <= STATE_CROSS_SECTION_POINTS; }
    DialogAdgC* createDialog(std::int32_t state);
    void resumeState();
    void closeCurrentDialog();
    void removeFncOverlay();
    bool isSetupOnTop() const;

    void onKey(EventC* event, CommandC*& command);
    void onUserKey(std::int32_t keyCode, CommandC*& command);
    void onEscape(CommandC*& command);
    void openFncMenu(CommandC*& command);
    void onApplicationCommand(CommandC*& command);
    void onDialogCommand(CommandC*& command);
    void onSetupFinished(CommandC*& command);
    void onDialogResult(CommandC*& command);
    void replaceWithInert(CommandC*& command);

    DialogAdgC* m_slots[SLOTS];
    DialogAdgC* m_current;
    ApplCmdC m_endCommand;
    std::int32_t m_running;
    std::int32_t m_state;
    std::int32_t m_savedState;
    FncDlgC* m_fncOverlay;
    FixStringT m_title;
    FixStringT m_spare;
    UserCmdC m_setupCommand;
    RodDataC m_data;
};
