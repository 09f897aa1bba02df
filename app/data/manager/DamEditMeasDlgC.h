#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSMeasurementC.h"

class DamApplC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;

// Edits the point id and the target height of the measurement the data
// manager's list stands on (dialog 15140) and writes it back in place; back
// and a save without a change return to the measurement viewer.
class DamEditMeasDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 15140;
    static constexpr std::int16_t POINT_LINE = 15141;
    static constexpr std::int16_t HEIGHT_LINE = 15142;
    static constexpr std::int16_t SOFTKEYS = 15143;
    static constexpr std::int16_t SOFTKEY_BACK = 15144;
    static constexpr std::int16_t SOFTKEY_SAVE = 15145;

    explicit DamEditMeasDlgC(DamApplC& application);
    ~DamEditMeasDlgC() override;
    DamEditMeasDlgC(const DamEditMeasDlgC&) = delete;
    DamEditMeasDlgC& operator=(const DamEditMeasDlgC&) = delete;

    void activate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    FixStringT& getPointText() { return m_pointText; }
    double& getTargetHeight() { return m_targetHeight; }
    void save(CommandC*& command);
    void back(CommandC*& command);

private:
    UserCmdC m_command;
    SoftkeysAdgC* m_softkeys;
    PointNoAdgC* m_pointLine;
    DistanceAdgC* m_heightLine;
    FixStringT m_pointText;
    double m_targetHeight;
    DamApplC& m_application;
    FSMeasurementC m_record;
    char m_initialPointId[17];
    double m_initialTargetHeight;
    bool m_activated;
};
