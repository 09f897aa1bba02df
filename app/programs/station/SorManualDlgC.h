#pragma once
#include <cstdint>

#include "app/framework/DlgCmdC.h"
#include "app/framework/FixStringT.h"
#include "app/programs/station/MeasureDlgC.h"

class AngleAdgC;
class AngleDifferenceAdgC;
class SoftkeysAdgC;
struct SetOrientationDataT;

// Orientation by an entered Hz at the backsight (2120): the value entered
// turns with the telescope (the offset between reading and value is kept),
// so it may be entered first and aimed afterwards; setting writes the
// target, the measurement and the result and sets the circle.
class SorManualDlgC : public MeasureDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 2120;
    static constexpr std::int16_t HZ_TO_SET_FIELD = 2121;
    static constexpr std::int16_t OFFSET_FIELD = 2122;
    static constexpr std::int16_t SOFTKEY_BAR = 2123;
    static constexpr std::int16_t KEY_HZ0 = 2124;
    static constexpr std::int16_t KEY_BACK = 2125;
    static constexpr std::int16_t KEY_SET = 2126;
    static constexpr std::int32_t RESULT_SET = 1;
    static constexpr std::int32_t RESULT_BACK = 2;

    explicit SorManualDlgC(SetOrientationDataT* data);
    ~SorManualDlgC() override;
    SorManualDlgC(const SorManualDlgC&) = delete;
    SorManualDlgC& operator=(const SorManualDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    void enterHz(double value);
    void followTelescope(EventC* event, CommandC*& command);
    void setHzZero();
    bool setManualOrientation();
    bool recordManualMeasurement();

    std::int32_t getResult() const { return m_result; }
    double getHzToSet() const { return m_hzToSet; }
    double getHzOffset() const { return m_hzOffset; }
    void setEnteredHzToSet(double hz) { m_hzToSet = hz; }
    AngleAdgC& getHzToSetField() const { return *m_hzToSetField; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    void onSoftkey(CommandC*& command);
    double turnedHz() const;

    FixStringT m_targetId;
    FixStringT m_targetCode;
    double m_hzToSet;
    double m_hzOffset;
    SetOrientationDataT* m_data;
    std::int32_t m_result;
    DlgCmdC m_closeCommand;
    SoftkeysAdgC* m_softkeys;
    AngleAdgC* m_hzToSetField;
    AngleDifferenceAdgC* m_offsetField;
};
