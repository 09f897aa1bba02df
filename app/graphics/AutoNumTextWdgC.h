#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/graphics/TextWdgC.h"

// A numbered menu line: the caption of its AutoNumTextAdgC or of its text
// id, and on instruments with a numeric keyboard the label of its number
// ("(3)", "(03)" for 12) at the right. The page selects it by its digit; a
// tap on it answers the adget's command.
class QELM_API AutoNumTextWdgC : public TextWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 51;
    static constexpr std::int16_t LABEL_X = 243;

    // No number (-1), numbers not shown.
    AutoNumTextWdgC();
    ~AutoNumTextWdgC() override;

    // Reads the record, the text id and the number, asks whether the
    // instrument has a numeric keyboard, and binds the adget to this line.
    bool deserialize(UIiStreamC& in) override;
    bool serialize(UIoStreamC& out) const override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    // Always: a tap on the line selects it whatever its orders.
    bool isFocusable() const override;
    void handleTouch(TouchEvtC* event, CommandC*& command) override;
    // The adget's caption when set, else the text of the id, else "TXTID<id>".
    void loadText() override;

    std::int8_t getNumber() const { return m_number; }
    void setNumber(std::int8_t number) { m_number = number; }
    bool showsNumbers() const { return m_numbersShown; }
    // The label: " (n)", or "(0m)" with m = n - 9 for the two-key numbers
    // 10 to 18.
    FixStringT formatNumber() const;

private:
    std::int8_t m_number;
    bool m_numbersShown;
};
