#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class CoordinateAdgC;
class HiddenPointApplC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The tip of the rod (3230) with its point id and code: recorded, then the
// program ends (3237) or measures a new rod (3238).
class HipResultDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3230;
    static constexpr std::int16_t POINT_ID = 3231;
    static constexpr std::int16_t CODE = 3232;
    static constexpr std::int16_t SOFTKEY_BAR = 3236;
    static constexpr std::int16_t KEY_RECORD_END = 3237;
    static constexpr std::int16_t KEY_RECORD_NEW = 3238;
    static constexpr std::int16_t KEY_NONE = 3239;
    static constexpr std::int16_t TITLE = 3240;
    static constexpr TEXT_ID TITLE_FUNCTION_MENU = 3263;
    static constexpr TEXT_ID TITLE_OFFSETS = 3264;

    explicit HipResultDlgC(HiddenPointApplC& application);
    ~HipResultDlgC() override;
    HipResultDlgC(const HipResultDlgC&) = delete;
    HipResultDlgC& operator=(const HipResultDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    // The tip as an FSHipTargetC of the current job; the point id goes on
    // by one. True when stored, or when records go to the serial interface
    // (status 76; nothing stored, its box shown).
    bool storeHiddenPoint();

    const FixStringT& getPointId() const { return m_pointId; }
    void setPointId(const FixStringT& id) { m_pointId = id; }
    void setCode(const FixStringT& code) { m_code = code; }
    const FixStringT& getTitle() const { return m_title; }
    double getEasting() const { return m_easting; }
    double getNorthing() const { return m_northing; }
    double getHeight() const { return m_height; }

private:
    HiddenPointApplC& m_app;
    UserCmdC m_command;
    FixStringT m_pointId;
    FixStringT m_code;
    FixStringT m_title;
    double m_easting;
    double m_northing;
    double m_height;
    PointNoAdgC* m_pointField;
    StringAdgC* m_codeField;
    CoordinateAdgC* m_coordinateFields[3];
    TitleStringAdgC* m_titleField;
    SoftkeysAdgC* m_softkeys;
};
