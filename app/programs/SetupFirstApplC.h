#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"

class DialogAdgC;
class KeyEvtC;
struct FSRecordRefT;

// Base of the programs that begin with the program set-up panel and keep
// their dialog parked while another application (point search, EDM settings,
// function-key menu) runs above them. Without a parked or shown dialog the
// start shows the panel; ESC that no dialog took goes back to a new panel;
// the panel's confirmation (InitDlgC::confirmSetup) opens the program's
// first dialog.
class SetupFirstApplC : public UserApplicationC
{
public:
    static constexpr std::int16_t SETUP_DIALOG = 2400;
    static constexpr std::int16_t FNC_DIALOG = 4000;

    ~SetupFirstApplC() override;
    SetupFirstApplC(const SetupFirstApplC&) = delete;
    SetupFirstApplC& operator=(const SetupFirstApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    virtual bool hasTopDialog() const;

    const FixStringT& getTitle() const { return m_title; }

protected:
    // The panel's title text and the program code its records carry.
    SetupFirstApplC(TEXT_ID titleText, std::uint8_t programCode);

    // The program's first dialog, once its set-up is confirmed.
    virtual DialogAdgC* createFirstDialog() = 0;
    // At the start, with a dialog parked: what an application that ran
    // above it left for it (a point search's result) is taken.
    virtual void resumeParked() {}
    // A key no dialog took: ESC replaces the dialog with a new panel. A
    // program with more keys of its own (the function-key menu) overrides
    // it and leaves the rest to this one.
    virtual void onKeyLeft(const KeyEvtC& key, CommandC*& command);
    // A new set-up panel; the caller owns it.
    DialogAdgC* createSetupDialog();
    // Every dialog on the stack and the parked one deleted; derived programs
    // call it first, while what the dialogs refer to still exists.
    void deleteDialogs();
    // A point a search found, by its record: a station's or fixed point's
    // stored coordinates; a measurement's, or without an absolute height
    // its height difference from its station (relative, with the station's
    // reference). INVALID_DOUBLE for what cannot be read; id (18 bytes) the
    // record's point id, "" when it has none.
    static void readFoundPoint(const FSRecordRefT& ref, char* id, double& east, double& north, double& height,
                               bool& relative, FSRecordRefT& station);

    // Owned while another application runs above the program.
    DialogAdgC* m_parkedDialog;

private:
    FixStringT m_title;
    UserCmdC m_setupCommand;
    std::uint8_t m_programCode;
};
