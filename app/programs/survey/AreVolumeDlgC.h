#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AreaC;
class AreaCalcC;
class DistanceAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The area program's volume (4960): the height difference, typed in or
// measured by two height points (4969), with the area and the volume.
class AreVolumeDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4960;
    static constexpr std::int16_t HEIGHT_DIFFERENCE = 4961;
    static constexpr std::int16_t AREA_TEXT = 4962;
    static constexpr std::int16_t VOLUME_TEXT = 4964;
    static constexpr std::int16_t SOFTKEY_BAR = 4967;
    static constexpr std::int16_t KEY_BACK = 4968;
    static constexpr std::int16_t KEY_HEIGHTS = 4969;

    explicit AreVolumeDlgC(AreaC* application);
    ~AreVolumeDlgC() override;
    AreVolumeDlgC(const AreVolumeDlgC&) = delete;
    AreVolumeDlgC& operator=(const AreVolumeDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;

    double getHeightDifference() const { return m_heightDifference; }
    // The typed height difference, as committing the field does.
    void commitHeightDifference(double value);
    const FixStringT& getAreaText() const { return m_areaText; }
    const FixStringT& getVolumeText() const { return m_volumeText; }

private:
    void refresh();
    void answer(std::int32_t value, CommandC*& command);

    AreaCalcC* m_calc;
    UserCmdC m_command;
    double m_heightDifference;
    FixStringT m_areaText;
    FixStringT m_largeText;
    FixStringT m_volumeText;
    DistanceAdgC* m_heightField;
    StringAdgC* m_texts[3];
    SoftkeysAdgC* m_softkeys;
};
