/*
 * Declares the page dialog for the residuals of a set orientation. Besides the adgets it keeps the
 * page text, the target's id and code, and four residuals as plain members, which the getters hand
 * out as they stand, without a check. The set orientation data comes in as a pointer through the
 * constructor. A caller reads from getResult() how the dialog ended.
 */
#pragma once
#include <cstdint>

#include "app/framework/DlgCmdC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"

class AngleAdgC;
class AngleDifferenceAdgC;
class DistanceAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;
struct SetOrientationDataT;

// The residuals of the set orientation, one target per page (2240): left
// and right on the target line turn the pages round; softkey 2250 goes back
// to the results.
class SorResidualsDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 2240;
    static constexpr std::int16_t PAGE_FIELD = 2241;
    static constexpr std::int16_t TARGET_LIST = 2242;
    static constexpr std::int16_t CODE_FIELD = 2243;
    static constexpr std::int16_t ANGULAR_FIELD = 2244;
    static constexpr std::int16_t DISTANCE_FIELD = 2245;
    static constexpr std::int16_t LATERAL_FIELD = 2246;
    static constexpr std::int16_t HEIGHT_FIELD = 2247;
    static constexpr std::int16_t ORIENTATION_FIELD = 2228;
    static constexpr std::int16_t SOFTKEY_BAR = 2249;
    static constexpr std::int16_t KEY_RESULTS = 2250;
    // The codes belong to this dialog: leaving is 5 here but 4 in SorResultsDlgC, while 2 means
    // back to the results here and on to the residuals there. Compare a result with the constants
    // of the dialog it came from.
    static constexpr std::int32_t RESULT_RESULTS = 2;
    static constexpr std::int32_t RESULT_LEAVE = 5;

    explicit SorResidualsDlgC(SetOrientationDataT* data);
    ~SorResidualsDlgC() override;
    // A member-wise copy would share the raw adget pointers between two dialogs, so copying is
    // ruled out.
    SorResidualsDlgC(const SorResidualsDlgC&) = delete;
    SorResidualsDlgC& operator=(const SorResidualsDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    void turnPage(int step);
    void refreshResiduals();

    std::int32_t getResult() const { return m_result; }
    const FixStringT& getPageText() const { return m_pageText; }
    const FixStringT& getTargetIdText() const { return m_targetIdText; }
    double getOrientationResidual() const { return m_orientationResidual; }
    double getDistanceResidual() const { return m_distanceResidual; }
    double getLateralResidual() const { return m_lateralResidual; }
    double getHeightResidual() const { return m_heightResidual; }
    // Hands out the bar for changes even from a const dialog, and dereferences the pointer
    // unchecked, so the bar must exist by then.
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    void onKey(std::int32_t code, CommandC*& command);
    CommandC* makeClose();

    FixStringT m_pageText;
    FixStringT m_targetIdText;
    FixStringT m_targetCode;
    double m_orientationResidual;
    double m_distanceResidual;
    double m_lateralResidual;
    double m_heightResidual;
    SetOrientationDataT* m_data;
    std::int32_t m_result;
    DlgCmdC m_closeCommand;
    StringAdgC* m_pageField;
    SelectionListAdgC* m_targetList;
    StringAdgC* m_codeField;
    AngleDifferenceAdgC* m_angularField;
    DistanceAdgC* m_distanceField;
    DistanceAdgC* m_lateralField;
    DistanceAdgC* m_heightField;
    AngleAdgC* m_orientationField;
    SoftkeysAdgC* m_softkeys;
};
