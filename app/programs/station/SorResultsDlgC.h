/*
 * Declares the dialog that shows a computed orientation and lets the operator choose what comes
 * next. The softkeys and ESC end in a result code, which the caller reads with getResult(). The
 * set orientation data is shared with the caller through a pointer, while the texts for count and
 * station id are the dialog's own. confirmLeave() is static, so leaving can be confirmed without a
 * results dialog at hand.
 */
#pragma once
#include <cstdint>

#include "app/framework/DlgCmdC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"

class AngleAdgC;
class AngleDifferenceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
struct SetOrientationDataT;

// The orientation from two or more targets with its standard deviation
// (2220): residuals (2226), measure more (2227), or store and set (2228).
class SorResultsDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 2220;
    static constexpr std::int16_t COUNT_FIELD = 2221;
    static constexpr std::int16_t STATION_FIELD = 2222;
    static constexpr std::int16_t ORIENTATION_FIELD = 2223;
    static constexpr std::int16_t DEVIATION_FIELD = 2224;
    static constexpr std::int16_t SOFTKEY_BAR = 2225;
    static constexpr std::int16_t KEY_RESIDUALS = 2226;
    static constexpr std::int16_t KEY_MEASURE = 2227;
    static constexpr std::int16_t KEY_SET = 2228;
    // The codes start at 1 and m_result starts at 0, so a 0 means that no choice has been made
    // yet.
    static constexpr std::int32_t RESULT_MEASURE = 1;
    static constexpr std::int32_t RESULT_RESIDUALS = 2;
    static constexpr std::int32_t RESULT_SET = 3;
    static constexpr std::int32_t RESULT_LEAVE = 4;

    explicit SorResultsDlgC(SetOrientationDataT* data);
    ~SorResultsDlgC() override;
    SorResultsDlgC(const SorResultsDlgC&) = delete;
    SorResultsDlgC& operator=(const SorResultsDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // Leaving the results or the residuals: alarm beep; after a manual
    // orientation at once, otherwise on answer 1 of the exit box.
    static bool confirmLeave(const SetOrientationDataT* data);

    std::int32_t getResult() const { return m_result; }
    const FixStringT& getCountText() const { return m_countText; }
    const FixStringT& getStationId() const { return m_stationId; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    void onSoftkey(CommandC*& command);
    void onKey(std::int32_t code, CommandC*& command);
    CommandC* makeClose();

    FixStringT m_countText;
    FixStringT m_stationId;
    // Borrowed: the destructor deletes the adgets but not the data.
    SetOrientationDataT* m_data;
    std::int32_t m_result;
    DlgCmdC m_closeCommand;
    // Made in the constructor and deleted in the destructor after hide().
    StringAdgC* m_countField;
    PointNoAdgC* m_stationField;
    AngleAdgC* m_orientationField;
    AngleDifferenceAdgC* m_deviationField;
    SoftkeysAdgC* m_softkeys;
};
