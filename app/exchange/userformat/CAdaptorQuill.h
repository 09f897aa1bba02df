#pragma once
#include <cstdint>

#include "app/exchange/userformat/CAdaptor.h"
#include "devices/interface/DunvTypes.h"

class CFormat;

// The value source of the user formats over the temporary data pool: the
// record formatters publish a record's values there in system units, and a
// field is handed to the conversion engine in the unit its descriptor asks
// for; values read by the scan engine are written back. One instance.
class CAdaptorQuill : public CAdaptor
{
public:
    // Values of this size or more are no values.
    static constexpr double LIMIT = 1e11;
    // The id whose text is the unit code of the line's next angle or length.
    static constexpr std::uint16_t UNIT_CODE_ID = 341;
    static constexpr std::uint8_t POOL_TEXT_SIZE = 18;

    static CAdaptorQuill& instance();

    short getValue(std::uint16_t valueId, FormatValueT& value, std::uint8_t valueKind) override;
    // 3: the temporary pool.
    short getSourceKind() override;
    // Only doubles (8) and texts (11) are delivered; every other kind
    // answers 3, so integer and character conversions print the missing
    // text.
    short getFieldValue(FormatFieldT& field, FormatValueT& value, std::uint8_t valueKind) override;
    short putFieldValue(const FormatFieldT& field, const FormatValueT& value, std::uint8_t valueKind) override;
    short putValue(std::uint16_t valueId, const FormatValueT& value, std::uint8_t valueKind) override;

    void setFormat(CFormat* format) { m_format = format; }
    CFormat* getFormat() const { return m_format; }
    // The line being printed, whose later fields the unit code looks at; the
    // print engine hands it over before each line (null: none).
    void setPrintedLine(const FormatLineT* line) { m_printedLine = line; }

    // The process-wide scale factors by unit class (1 angle, 2 length,
    // 3 temperature, 4 pressure), set by the export from the format before
    // a job; another class is ignored (and reads 1.0).
    static void setScaleFactor(std::uint8_t unitClass, double factor);
    static double getScaleFactor(std::uint8_t unitClass);
    static void resetScaleFactors();

private:
    CAdaptorQuill() = default;

    bool readEntry(std::uint16_t valueId);
    // The number in the field's unit; false when it cannot be given.
    bool convertNumber(FormatFieldT& field, double& value) const;
    char unitCodeAfter(const FormatFieldT& field) const;

    CFormat* m_format = nullptr;
    char m_text[POOL_TEXT_SIZE] = {};
    double m_value = 0.0;
    SPL_UNIT m_unitKind = SPL_UNIT_TEXT;
    char m_precision = 0;
    const FormatLineT* m_printedLine = nullptr;
};
