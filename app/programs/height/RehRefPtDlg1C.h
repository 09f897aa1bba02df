/*
 * Declares a two-page dialog: one page for the reference point, the other for the height to stake
 * out. Both pages share one command and one softkey bar, and their fields show the double and id
 * members directly. The reference values go to RehApplC when the dialog is deactivated, the
 * stake-out values when startStakeout() accepts them.
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AngleAdgC;
class DistanceAdgC;
class PointNoAdgC;
class RehApplC;
class SoftkeysAdgC;

// The reference on a reflector (5200): measured and recorded, it gives the
// base offset and leads to the remote dialog in mode 0. Its second page
// starts the stake-out of a height.
class RehRefPtDlg1C : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5200;
    static constexpr std::int16_t SOFTKEY_BAR = 5210;
    static constexpr std::int16_t KEY_REFLECTORLESS = 5211;
    static constexpr std::int16_t KEY_EDM = 5212;
    static constexpr std::int16_t KEY_MEASURE = 5213;
    static constexpr std::int16_t KEY_MEASURE_RECORD = 5214;
    static constexpr std::int16_t KEY_RECORD = 5215;
    static constexpr std::int16_t KEY_STAKEOUT = 5305;

    explicit RehRefPtDlg1C(RehApplC& application);
    ~RehRefPtDlg1C() override;
    RehRefPtDlg1C(const RehRefPtDlg1C&) = delete;
    RehRefPtDlg1C& operator=(const RehRefPtDlg1C&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    const FixStringT& getReferenceId() const { return m_referenceId; }
    const FixStringT& getStakeoutId() const { return m_stakeoutId; }
    // Call it after activate(), which clears the height.
    void setStakeoutTarget(const FixStringT& id, double height);
    double getReflectorHeight() const { return m_reflectorHeight; }
    // The page chosen by the last activate(), 0 or 1.
    int getShownPage() const { return m_page; }

private:
    void refreshDistances();
    void refreshAngles();
    // Measure (when asked) and record the reference; true when recorded.
    bool recordReference(bool measure);
    void startStakeout(CommandC*& command);

    RehApplC& m_app;
    UserCmdC m_command;
    FixStringT m_referenceId;
    // Copy of the reference id made when recording; it becomes the application's remote id on
    // deactivation.
    FixStringT m_recordingId;
    FixStringT m_stakeoutId;
    // Read again from the system value at each activation.
    double m_reflectorHeight;
    double m_horizontal;
    double m_slope;
    double m_hz;
    double m_v;
    // INVALID_DOUBLE until setStakeoutTarget() gives a height; startStakeout() refuses it until
    // then.
    double m_stakeoutHeight;
    // Read from the system value once, in the constructor, and not again in activate().
    double m_stakeoutReflector;
    int m_page;
    PointNoAdgC* m_referenceField;
    DistanceAdgC* m_reflectorField;
    DistanceAdgC* m_horizontalField;
    DistanceAdgC* m_slopeField;
    AngleAdgC* m_hzField;
    AngleAdgC* m_vField;
    PointNoAdgC* m_stakeoutIdField;
    DistanceAdgC* m_stakeoutHeightField;
    DistanceAdgC* m_stakeoutReflectorField;
    SoftkeysAdgC* m_softkeys;
};
