#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DistanceAdgC;
class EsuDataC;
class NumericAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The atmosphere (1860): pressure in the display unit or the height it
// stands for, temperature, refraction coefficient, and the atmospheric ppm
// they give. The device services answer no value for relative humidity:
// the dialog then shows none and keeps the wet temperature, so no undefined
// value reaches the atmospheric correction.
class EsuAtmosDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1860;
    static constexpr std::int16_t PRESSURE_FIELD = 1861;
    static constexpr std::int16_t HEIGHT_FIELD = 1862;
    static constexpr std::int16_t TEMPERATURE_FIELD = 1863;
    static constexpr std::int16_t PPM_FIELD = 1864;
    static constexpr std::int16_t REFRACTION_FIELD = 1865;
    static constexpr std::int16_t HALF_REFRACTION_FIELD = 1866;
    static constexpr std::int16_t PRESSURE_UNIT = 1867;
    static constexpr std::int16_t EMPTY_TEXT = 1868;
    static constexpr std::int16_t TEMPERATURE_UNIT = 1869;
    static constexpr std::int16_t SOFTKEYS = 1870;
    static constexpr std::int16_t KEY_BACK = 1871;
    static constexpr std::int16_t KEY_DEFAULT = 1872;
    static constexpr std::int16_t KEY_OK = 1873;
    static constexpr unsigned short ST_TEMPERATURE_UNIT = 42;
    static constexpr unsigned short ST_PRESSURE_UNIT = 43;

    // The pressure field's unit and ranges by status 43.
    struct PressureRangeT
    {
        const char* unit;
        std::int32_t decimals;
        double minimum;
        double maximum;
        double minimumHeight;
        double maximumHeight;
    };
    static PressureRangeT pressureRangeOf(short unit);

    explicit EsuAtmosDlgC(EsuDataC& data);
    ~EsuAtmosDlgC() override;
    EsuAtmosDlgC(const EsuAtmosDlgC&) = delete;
    EsuAtmosDlgC& operator=(const EsuAtmosDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    void activate() override;
    bool isUsable() const override;

    // Shows the record; on activation the relative humidity is taken from
    // it, else the wet temperature from the humidity held here.
    void recompute(bool activation);
    void onField(std::int16_t field);
    void onSoftkey(std::int16_t softkey, CommandC*& command);

    NumericAdgC& getPressureField() const { return *m_pressureField; }
    DistanceAdgC& getHeightField() const { return *m_heightField; }
    double getPressureShown() const { return m_pressureShown; }
    void setPressureShown(double value) { m_pressureShown = value; }
    double getHeight() const { return m_height; }
    void setHeight(double value) { m_height = value; }
    void setTemperatureShown(double value) { m_temperatureShown = value; }
    double getAtmosphericPpm() const { return m_ppm; }
    double getRelativeHumidity() const { return m_relative; }
    const FixStringT& getPressureUnit() const { return m_pressureUnit; }
    const FixStringT& getTemperatureUnit() const { return m_temperatureUnit; }

private:
    EsuDataC& m_data;
    double m_pressureShown;
    double m_height;
    double m_temperatureShown;
    double m_ppm;
    double m_refraction;
    double m_halfRefraction;
    double m_relative;
    double m_remembered[5];
    FixStringT m_pressureUnit;
    FixStringT m_temperatureUnit;
    FixStringT m_empty;
    UserCmdC m_prototype;
    NumericAdgC* m_pressureField;
    DistanceAdgC* m_heightField;
    NumericAdgC* m_temperatureField;
    NumericAdgC* m_ppmField;
    NumericAdgC* m_refractionField;
    NumericAdgC* m_halfRefractionField;
    StringAdgC* m_pressureUnitText;
    StringAdgC* m_emptyText;
    StringAdgC* m_temperatureUnitText;
    SoftkeysAdgC* m_softkeys;
};
