#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class EsuDataC;
class NumericAdgC;
class SoftkeysAdgC;

// The projection scale factor (1880), opened over the settings dialog: the
// factor edited in the record, and the geometric ppm it gives with the
// offset from the central meridian and the reduction height.
class EsuScaleDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1880;
    static constexpr std::int16_t PPM_FIELD = 1881;
    static constexpr std::int16_t SCALE_FIELD = 1882;
    static constexpr std::int16_t SOFTKEYS = 1883;
    static constexpr std::int16_t KEY_BACK = 1884;
    static constexpr std::int16_t KEY_ONE = 1885;
    static constexpr std::int16_t KEY_OK = 1886;
    static constexpr double EARTH_RADIUS = 6378000.0;

    explicit EsuScaleDlgC(EsuDataC& data);
    ~EsuScaleDlgC() override;
    EsuScaleDlgC(const EsuScaleDlgC&) = delete;
    EsuScaleDlgC& operator=(const EsuScaleDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    void activate() override;
    bool isUsable() const override;

    void recompute();
    void onSoftkey(std::int16_t softkey, CommandC*& command);
    double getGeometricPpm() const { return m_ppm; }

private:
    EsuDataC& m_data;
    double m_remembered;
    double m_ppm;
    UserCmdC m_prototype;
    NumericAdgC* m_ppmField;
    NumericAdgC* m_scaleField;
    SoftkeysAdgC* m_softkeys;
};
