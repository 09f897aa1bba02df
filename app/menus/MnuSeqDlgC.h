#pragma once
#include <cstdint>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

// The start-up settings of the tools menu (dialog 1600): the start-up key
// sequence on the first page (play it after every start; record a new one;
// play it now), the demo slide show at start-up and its interval on the
// second, which only instruments with a "\Demo" folder show.
class MnuSeqDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1600;
    static constexpr std::int16_t SEQUENCE_FIELD = 1610;
    static constexpr std::int16_t DEMO_FIELD = 1611;
    static constexpr std::int16_t INTERVAL_FIELD = 1612;
    static constexpr std::int16_t SOFTKEY_BAR = 1630;
    static constexpr std::int16_t RECORD_SOFTKEY = 1631;
    static constexpr std::int16_t PLAY_SOFTKEY = 1632;
    static constexpr std::int16_t NOTHING_SOFTKEY = 1633;
    static constexpr std::int16_t CONFIRM_SOFTKEY = 1634;
    static constexpr std::int16_t BACK_SOFTKEY = 1635;
    static constexpr std::int16_t DEMO_SOFTKEY = 1636;

    MnuSeqDlgC();
    ~MnuSeqDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;

    void onField(std::int16_t id, CommandC*& command);
    // The interval of a list index, and the index that shows an interval.
    static std::int16_t intervalOfIndex(std::uint16_t index);
    static std::uint16_t indexOfInterval(short seconds);

    bool isPlaybackWanted() const { return m_playbackWanted != 0; }
    bool isDemoOn() const { return m_demoOn != 0; }
    std::int16_t getInterval() const { return m_interval; }
    SelectionListAdgC& getSequenceField() { return m_sequenceField; }
    SelectionListAdgC& getDemoField() { return m_demoField; }
    SelectionListAdgC& getIntervalField() { return m_intervalField; }
    SoftkeysAdgC& getSoftkeys() { return m_softkeys; }

private:
    void onSoftkey(std::int16_t softkey, CommandC*& command);
    void applyPlaybackChoice();
    void enableDemoFields(bool on);
    void backToTools(CommandC*& command);
    // Replaces the command by the return to the main level.
    static void returnToMainLevel(CommandC*& command);

    UserCmdC m_sequenceCommand;
    UserCmdC m_demoCommand;
    UserCmdC m_intervalCommand;
    UserCmdC m_softkeyCommands[6];
    SelectionListAdgC m_sequenceField;
    SelectionListAdgC m_demoField;
    SelectionListAdgC m_intervalField;
    SoftkeysAdgC m_softkeys;
    std::uint8_t m_playbackWanted;
    std::uint8_t m_playbackWantedWhenOpened;
    std::uint8_t m_demoOn;
    std::int16_t m_interval;
    std::uint8_t m_firstActivation;
    FixStringT m_intervalTexts[3];
};
