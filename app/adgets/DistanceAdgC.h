#pragma once
#include <cstdint>

#include "app/adgets/DistanceUnitSupport.h"
#include "app/framework/FixStringT.h"
#include "app/framework/LeafEdAdgC.h"

// A distance field (kind 14): a pointer to metres that belongs to the
// owner, shown in the display unit of the settings and valid within its
// range (default -100000 to 100000 m). The text drawn is formatted again
// only when what it shows changes: the value at its shown resolution, its
// validity, the width, or the shown settings (the status pool's count).
class DistanceAdgC : public LeafEdAdgC
{
public:
    static constexpr std::int32_t KIND = 14;

    // value stays the caller's; resetValue is INVALID_DOUBLE for a field that
    // may be left empty, else 0.0.
    DistanceAdgC(std::int16_t id, double* value, CommandC* prototype, std::int16_t valueType, double resetValue);
    ~DistanceAdgC() override;

    bool isUsable() const override;
    bool isValueValid() const override;
    const FixStringT* getDisplayText() const override;
    void attachWidget(std::int32_t state, LeafWdgC* widget) override;
    // The edit begins from the value, or from zero for a character key or an
    // invalid value; an invalid entry becomes the reset value with the error
    // beep; the editor's own commit of a field that may stay empty leaves it
    // empty.
    bool onEditCommand(EdCmdC& command) override;
    bool onEditText(EdCmdC& command) override;
    bool onEditCancel(EdCmdC& command) override;
    bool onEditorCommit() override;

    virtual void parseText(const FixStringT& text);
    virtual const FixStringT& refreshText(bool shortForm);
    virtual void setUnit(std::int32_t unit);

    void formatValue(double value, FixStringT& out);
    // The text of a value in display units (packed for feet-inches-
    // sixteenths), without the suffix.
    static void formatDistance(double value, bool invalid, std::int32_t unit, FixStringT& out);

    // The smaller becomes the minimum.
    void setRange(double a, double b);
    void getRange(double& minimum, double& maximum) const;
    std::int32_t getUnit() const { return m_unit; }
    const FixStringT& getSuffix() const { return *m_suffix; }
    double getResetValue() const { return m_resetValue; }

private:
    // What the last display text showed; kept only while the pool counts.
    struct ShownT
    {
        std::uint32_t generation = 0;
        std::int16_t storedUnit = 0;
        std::int32_t unit = 0;
        bool fourDecimals = false;
        std::int32_t width = 0;
        dunit::ShownValueKeyT value;
    };
    // The display text through the kept settings; false where it cannot be
    // keyed (no count, an edit running, a value the key cannot tell).
    bool keyedDisplayText(std::int32_t width) const;
    // The field's text of a value in display units, in the field's unit,
    // with its suffix.
    void setShownText(double display, bool invalid);

    double* m_value;
    double m_resetValue;
    std::int32_t m_unit;
    const FixStringT* m_suffix;
    double m_minimum;
    double m_maximum;
    mutable FixStringT m_display;
    mutable ShownT m_shown;
    mutable bool m_stamped = false;
    mutable bool m_keyed = false;
};
