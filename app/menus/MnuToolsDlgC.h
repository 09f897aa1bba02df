#pragma once
#include <cstdint>

#include "app/adgets/ButtonAdgC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/menus/IconMenuDlgC.h"

class MenuToolsApplC;

// The tools menu (dialog 1170): calibration, start-up settings, system
// information, PIN settings and firmware upload on the first page, the
// tolerance PIN on the second. The keys move over 1171, 1172, 1173 and
// 1176; the PIN item is reached by touch.
class MnuToolsDlgC : public IconMenuDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1170;
    static constexpr std::int16_t CALIBRATION_ITEM = 1171;
    static constexpr std::int16_t STARTUP_ITEM = 1172;
    static constexpr std::int16_t SYSINFO_ITEM = 1173;
    static constexpr std::int16_t PIN_ITEM = 1175;
    static constexpr std::int16_t UPLOAD_ITEM = 1176;
    static constexpr std::int16_t TOLERANCE_PIN_ITEM = 1177;
    static constexpr int ITEMS = 6;
    static constexpr TEXT_ID PIN_NAME = 26175;

    MnuToolsDlgC();
    ~MnuToolsDlgC() override;

    void filterCommand(CommandC*& command) override;
    void activate() override;

    std::int16_t getLastItem() const { return m_lastItem; }
    // The item after a key on the first page (last: the last item of the
    // first page); the item itself for keys that do not move.
    static std::int16_t moveItem(std::int16_t item, std::int32_t keyCode, std::int16_t last);
    static void resetSavedState();

protected:
    bool onMoveKey(std::int32_t keyCode) override;

private:
    void onItem(std::int16_t item, CommandC*& command);
    void onPinItem(CommandC*& command);
    void focusCurrent();
    bool onSecondPage() const;

    UserCmdC m_command;
    ButtonAdgC m_buttons[ITEMS];
    std::int16_t m_lastItem;
    MenuToolsApplC* m_application;
    bool m_firstActivation;
};
