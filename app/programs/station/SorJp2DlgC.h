#pragma once
#include <cstdint>

#include "app/framework/DlgCmdC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"

class AngleAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
struct SetOrientationDataT;

// One backsight with an entered Hz (2210): point id, reflector height and
// the Hz to set (clockwise; it follows the instrument until entered or set
// to 0); a distance or angle measurement to the backsight is recorded with
// the target point and the orientation result, and the circle is set.
class SorJp2DlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 2210;
    static constexpr std::int16_t POINT_ID_FIELD = 2211;
    static constexpr std::int16_t REFLECTOR_HEIGHT_FIELD = 2212;
    static constexpr std::int16_t HZ_FIELD = 2213;
    static constexpr std::int16_t SOFTKEY_BAR = 2214;
    static constexpr std::int16_t KEY_ALL = 2215;
    static constexpr std::int16_t KEY_ANGLES = 2216;
    static constexpr std::int16_t KEY_EDM = 2217;
    static constexpr std::int16_t KEY_HZ0 = 2218;
    static constexpr std::int32_t RESULT_SET = 1;

    explicit SorJp2DlgC(SetOrientationDataT* data);
    ~SorJp2DlgC() override;
    SorJp2DlgC(const SorJp2DlgC&) = delete;
    SorJp2DlgC& operator=(const SorJp2DlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    void followHz();
    bool measureDistanceOnly();
    bool measureAndStore();
    bool measureAnglesAndStore();
    bool storeBacksight();

    std::int32_t getResult() const { return m_result; }
    FixStringT& getPointId() { return m_pointId; }
    double getHz() const { return m_hz; }
    void setEnteredHz(double hz) { m_hz = hz; }
    bool isHzFrozen() const { return m_hzFrozen; }
    AngleAdgC& getHzField() const { return *m_hzField; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    void onCommand(CommandC*& command);
    bool prepareMeasurement();
    CommandC* makeClose();

    FixStringT m_pointId;
    double m_reflectorHeight;
    double m_hz;
    SetOrientationDataT* m_data;
    std::int32_t m_result;
    DlgCmdC m_closeCommand;
    SoftkeysAdgC* m_softkeys;
    bool m_hzFrozen;
    PointNoAdgC* m_pointIdField;
    DistanceAdgC* m_reflectorHeightField;
    AngleAdgC* m_hzField;
};
