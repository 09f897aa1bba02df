#pragma once
#include <cstdint>

// The working copy of the EDM and correction settings that the EDM settings
// edit: loaded from the pools when the application starts, written back in
// one pass (apply) only when something changed. The values are held twice:
// as edited and as loaded, so an unchanged record writes nothing and
// leaving without saving can put back what acted at once.
class EsuDataC
{
public:
    // One set of the settings, in the record's order.
    struct ValuesT
    {
        std::int16_t edmMode;
        std::int16_t prismType;
        double prismConstant;        // m, value 58
        double userPrismConstant;    // m, value 422
        double userPrismConstant8;   // m, prism type 8 (kept in the record only)
        double reflectorHeight;      // m, value 87
        double otherReflectorHeight; // m, value 420
        std::int16_t laserPointer;
        std::int16_t guideLight;
        double reductionHeight;       // 534
        double offsetCentralMeridian; // 535
        double scaleFactor;           // 536
        double pressure;              // 531
        double dryTemperature;        // 532
        double wetTemperature;        // 533
        double refractionCoefficient; // 538
        double individualPpm;         // 525
    };

    static constexpr unsigned short ST_EDM_MODE = 161;
    static constexpr unsigned short ST_PRISM_TYPE = 130;
    static constexpr unsigned short ST_LASER = 36;
    static constexpr unsigned short ST_GUIDE_LIGHT = 35;
    static constexpr unsigned short ST_OTHER_EDM_MODE = 201;
    static constexpr unsigned short ST_OTHER_PRISM_TYPE = 207;
    static constexpr unsigned short SV_PRISM_CONSTANT = 58;
    static constexpr unsigned short SV_USER_PRISM_CONSTANT = 422;
    static constexpr unsigned short SV_REFLECTOR_HEIGHT = 87;
    static constexpr unsigned short SV_OTHER_REFLECTOR_HEIGHT = 420;
    static constexpr unsigned short SV_INDIVIDUAL_PPM = 525;
    static constexpr unsigned short SV_REDUCTION_HEIGHT = 534;
    static constexpr unsigned short SV_OFFSET = 535;
    static constexpr unsigned short SV_SCALE = 536;
    static constexpr unsigned short SV_EARTH_RADIUS = 537;
    static constexpr unsigned short SV_PRESSURE = 531;
    static constexpr unsigned short SV_DRY = 532;
    static constexpr unsigned short SV_WET = 533;
    static constexpr unsigned short SV_REFRACTION = 538;
    static constexpr unsigned short SV_REFRACTION_OPTION = 539;
    static constexpr std::uint8_t DEFAULT_PROGRAM_CODE = 100;
    // The wet temperature of 60 % relative humidity at 1013.25 hPa and 12 °C.
    static constexpr double DEFAULT_WET_TEMPERATURE = 8.264284245;

    EsuDataC();
    virtual ~EsuDataC();

    // Reads every value and keeps it as loaded; the EDM mode is then
    // normalised (above 10, 2 and 3 become 0; 4 and 8 become 5).
    void load();
    // Writes the record in its order: statuses, prism constants, the other
    // target kind on a switch between prism and reflectorless, the
    // geometric reduction and projection, the individual ppm, the
    // atmospheric correction and the refraction. Device results are ignored.
    void apply();
    // A value differs from its loaded copy beyond its tolerance.
    bool isChanged() const;
    // The defaults, applied at once when they change anything.
    void resetToDefaults();
    // A corrections record in the current job when the corrections changed.
    void recordCorrections();

    static bool isReflectorlessMode(std::int16_t mode) { return mode >= 6 && mode <= 9; }
    // The loaded EDM mode as the settings show it.
    static std::int16_t normaliseEdmMode(std::int16_t mode);

    ValuesT& values() { return m_values; }
    const ValuesT& values() const { return m_values; }
    const ValuesT& loaded() const { return m_loaded; }
    bool isDiscarded() const { return m_discard != 0; }
    void setDiscard(bool on) { m_discard = on ? 1 : 0; }
    std::uint8_t getProgramCode() const { return m_programCode; }
    void setProgramCode(std::uint8_t code) { m_programCode = code; }
    bool getSyncReflectorHeights() const { return m_syncReflectorHeights != 0; }
    void setSyncReflectorHeights(bool on) { m_syncReflectorHeights = on ? 1 : 0; }

private:
    ValuesT m_values;
    ValuesT m_loaded;
    std::uint8_t m_discard;
    std::uint8_t m_programCode;
    std::uint8_t m_syncReflectorHeights;
};
