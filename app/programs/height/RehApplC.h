#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"

class DialogAdgC;

// The remote height (program code 109 'm'): the height of aimed points
// above a base point measured first, on a reflector (mode 0) or by angles
// below a reflectorless reference (mode 1), and the stake-out of a height.
// The reference, second reference and remote dialogs wait in the
// application while another application runs over them.
class RehApplC : public UserApplicationC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 109;
    static constexpr std::uint8_t STAKEOUT_RESULT_APP = 126;
    static constexpr std::int16_t SETUP_DIALOG = 2400;
    static constexpr std::int16_t FNC_DIALOG = 4000;
    static constexpr TEXT_ID TITLE_TEXT = 275;

    RehApplC();
    ~RehApplC() override;
    RehApplC(const RehApplC&) = delete;
    RehApplC& operator=(const RehApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    virtual bool topDialogCanShow() const;

    // Base easting, northing and height from the current point (81 to 83).
    void storeBasePointFromCurrent();
    // A command that replaces the top dialog.
    CommandC* makeReplaceCommand(DialogAdgC* dialog);

    const FixStringT& getReferenceId() const { return m_referenceId; }
    void setReferenceId(const FixStringT& id) { m_referenceId = id; }
    const FixStringT& getRemoteId() const { return m_remoteId; }
    void setRemoteId(const FixStringT& id) { m_remoteId = id; }
    double getBaseOffset() const { return m_baseOffset; }
    void setBaseOffset(double value) { m_baseOffset = value; }
    double getBaseHeightDifference() const { return m_baseHeightDifference; }
    void setBaseHeightDifference(double value) { m_baseHeightDifference = value; }
    double getBaseEasting() const { return m_baseEasting; }
    double getBaseNorthing() const { return m_baseNorthing; }
    double getBaseHeight() const { return m_baseHeight; }
    void setBase(double easting, double northing, double height);
    double getStakeoutHeight() const { return m_stakeoutHeight; }
    void setStakeoutHeight(double value) { m_stakeoutHeight = value; }
    const FixStringT& getStakeoutId() const { return m_stakeoutId; }
    void setStakeoutId(const FixStringT& id) { m_stakeoutId = id; }
    // Read once: true when the reference dialog is to open on its second page.
    bool takeStakeoutPage();
    void setStakeoutPage() { m_stakeoutPage = 1; }
    const DialogAdgC* getKeptDialog() const { return m_kept; }

private:
    DialogAdgC* createSetupDialog();
    void onSetupConfirmed(CommandC*& command);
    void onKey(std::int32_t keyCode, CommandC*& command);

    FixStringT m_title;
    UserCmdC m_continueCommand;
    FixStringT m_referenceId;
    FixStringT m_remoteId;
    double m_baseOffset;
    double m_baseHeightDifference;
    double m_baseEasting;
    double m_baseNorthing;
    double m_baseHeight;
    double m_stakeoutHeight;
    FixStringT m_stakeoutId;
    std::uint8_t m_stakeoutPage;
    DialogAdgC* m_kept;
};
