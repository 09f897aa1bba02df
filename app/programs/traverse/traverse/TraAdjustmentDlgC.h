#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/programs/traverse/traverse/CommonBaseDlgC.h"

class AngleDifferenceAdgC;
class NumericAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;

// The adjustment's choices (17350): the plan method, the height
// distribution and, for a linked traverse, whether side-shot distances
// take the scale; stored as the adjustment parameters with the result.
// Continue answers 10.
class TraAdjustmentDlgC : public CommonBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 17350;
    static constexpr std::int16_t METHOD_FIELD = 17353;
    static constexpr std::int16_t HEIGHT_FIELD = 17354;
    static constexpr std::int16_t SIDE_SHOT_FIELD = 17356;
    static constexpr std::int16_t SOFTKEY_BAR = 17357;
    static constexpr std::int16_t KEY_CONTINUE = 17358;

    TraAdjustmentDlgC();
    ~TraAdjustmentDlgC() override;
    TraAdjustmentDlgC(const TraAdjustmentDlgC&) = delete;
    TraAdjustmentDlgC& operator=(const TraAdjustmentDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override {}

    void fill();
    // The chosen method, height distribution and side-shot scale into the
    // state; the parameters and the result records are left due to the
    // adjustment run (runTraverseAdjustment).
    void store();

    SelectionListAdgC& getMethodField() const { return *m_methodField; }
    SelectionListAdgC& getHeightField() const { return *m_heightField; }
    SelectionListAdgC& getSideShotField() const { return *m_sideShotField; }
    NumericAdgC& getScaleField() const { return *m_scaleField; }

private:
    double m_stations;
    double m_angular;
    double m_scale;
    UserCmdC m_command;
    NumericAdgC* m_stationsField;
    AngleDifferenceAdgC* m_angularField;
    SelectionListAdgC* m_methodField;
    SelectionListAdgC* m_heightField;
    NumericAdgC* m_scaleField;
    SelectionListAdgC* m_sideShotField;
    SoftkeysAdgC* m_softkeys;
};
