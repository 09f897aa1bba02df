#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/height/HipEdmSettingsT.h"
#include "app/programs/height/HipRodSettingsT.h"

class DistanceAdgC;
class HiddenPointApplC;
class LeafAdgC;
class NumericAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The hidden point's rod and EDM settings (3270): rod length, prism spacing
// and tolerance, each checked when entered, and the EDM mode, reflector
// type and constant the program measures with, by the rules of the
// instrument's EDM settings. Nothing reaches system values 76 and 77 before
// Save; status 130 changes only for the moment of reading a constant.
class HipSetRodDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3270;
    static constexpr std::int16_t EDM_LIST = 3271;
    static constexpr std::int16_t REFLECTOR_LABEL = 3272;
    static constexpr std::int16_t REFLECTOR_LIST = 3273;
    static constexpr std::int16_t CONSTANT_LABEL = 3274;
    static constexpr std::int16_t CONSTANT_FIELD = 3275;
    static constexpr std::int16_t CONSTANT_UNIT = 3276;
    static constexpr std::int16_t ROD_FIELD = 3277;
    static constexpr std::int16_t SPACING_FIELD = 3278;
    static constexpr std::int16_t TOLERANCE_FIELD = 3279;
    static constexpr std::int16_t SOFTKEY_BAR = 3280;
    static constexpr std::int16_t KEY_SAVE = 3281;
    static constexpr double ROD_LIMIT = 100.0;
    static constexpr double SMALLEST_SPACING = 0.1;
    static constexpr double TOLERANCE_LIMIT = 10.0;

    explicit HipSetRodDlgC(HiddenPointApplC& application);
    ~HipSetRodDlgC() override;
    HipSetRodDlgC(const HipSetRodDlgC&) = delete;
    HipSetRodDlgC& operator=(const HipSetRodDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // The EDM mode, reflector list, constant and edit states shown again.
    void refreshEdm();
    // The handlers, by the adget that committed.
    void onEdmMode();
    void onReflectorType();
    void onConstant();
    void onRodValue(std::int16_t field);
    void onSave(CommandC*& command);

    const HiddenPointApplC& getApplication() const { return m_app; }
    std::int16_t getEdmMode() const { return m_edmMode; }
    std::int16_t getReflectorType() const { return m_reflectorType; }
    double getConstant() const { return m_constant; }
    double getConstantShown() const { return m_constantMm; }
    const HipRodSettingsT& getAccepted() const { return m_accepted; }
    // The field's value as shown (rod, spacing or tolerance).
    double& shownValue(std::int16_t field);
    void setConstantShown(double mm) { m_constantMm = mm; }
    SelectionListAdgC& getEdmList() const { return *m_edmList; }
    SelectionListAdgC& getReflectorList() const { return *m_reflectorList; }
    const std::vector<TEXT_ID>& edmTexts() const { return m_edmTexts; }
    const std::vector<TEXT_ID>& reflectorTexts() const { return m_reflectorTexts; }
    // The edit state of one of the five EDM adgets 3272 to 3276.
    std::int32_t getEditStateOf(std::int16_t adgetId) const;

private:
    void fill(SelectionListAdgC& list, std::vector<TEXT_ID>& texts, std::initializer_list<TEXT_ID> ids);
    void selectPosition(SelectionListAdgC& list, std::size_t position);
    LeafAdgC* edmAdget(std::int16_t adgetId) const;

    HiddenPointApplC& m_app;
    UserCmdC m_command;
    HipRodSettingsT m_accepted;
    std::int16_t m_edmMode;
    std::int16_t m_reflectorType;
    double m_constant;
    double m_constantMm;
    double m_rod;
    double m_spacing;
    double m_tolerance;
    HipEdmSettingsT m_hipEdm;
    HipEdmSettingsT m_deviceEdm;
    bool m_edmFixed;
    bool m_reflectorless;
    FixStringT m_labels[3];
    std::vector<TEXT_ID> m_edmTexts;
    std::vector<TEXT_ID> m_reflectorTexts;
    SelectionListAdgC* m_edmList;
    StringAdgC* m_labelFields[3];
    SelectionListAdgC* m_reflectorList;
    NumericAdgC* m_constantField;
    DistanceAdgC* m_rodField;
    DistanceAdgC* m_spacingField;
    DistanceAdgC* m_toleranceField;
    SoftkeysAdgC* m_softkeys;
};
