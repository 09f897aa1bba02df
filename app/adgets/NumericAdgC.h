#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/LeafEdAdgC.h"

// A plain number field (kind 32): a pointer to a double that belongs to the
// owner, a range, a number of decimals and whether negatives are valid; its
// width is the widget's field width.
class NumericAdgC : public LeafEdAdgC
{
public:
    static constexpr std::int32_t KIND = 32;

    NumericAdgC(std::int16_t id, double* value, CommandC* prototype);
    ~NumericAdgC() override;

    bool isUsable() const override;
    bool isValueValid() const override;
    const FixStringT* getDisplayText() const override;
    void attachWidget(std::int32_t state, LeafWdgC* widget) override;
    // An entry outside the range is refused with the error beep.
    bool onEditCommand(EdCmdC& command) override;
    bool onEditText(EdCmdC& command) override;
    bool onEditCancel(EdCmdC& command) override;

    // The smaller becomes the minimum.
    void setRange(double a, double b);
    void getRange(double& minimum, double& maximum) const;
    void setDecimals(std::int32_t decimals);
    std::int32_t getDecimals() const { return m_decimals; }
    void setNegativeAllowed(bool on) { m_negativeAllowed = on ? 1 : 0; }
    bool getNegativeAllowed() const { return m_negativeAllowed != 0; }
    // Off: an entry of 0 is refused like one outside the range (on by
    // default).
    void setZeroAllowed(bool on) { m_zeroAllowed = on ? 1 : 0; }
    bool getZeroAllowed() const { return m_zeroAllowed != 0; }

private:
    double* m_value;
    double m_minimum;
    double m_maximum;
    std::uint8_t m_negativeAllowed;
    std::uint8_t m_zeroAllowed;
    std::uint8_t m_decimals;
    mutable FixStringT m_display;
};
