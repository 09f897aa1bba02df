#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/LeafAdgC.h"
#include "app/graphics/AutoNumTextAdgIC.h"

// A numbered menu line: its caption, when set, replaces the text of the
// widget's layout record; the number is the widget's. Selecting the line
// (by its digit or a tap) answers a copy of the command.
class AutoNumTextAdgC : public LeafAdgC, public AutoNumTextAdgIC
{
public:
    static constexpr std::int32_t KIND = 51;

    // The command stays the caller's.
    AutoNumTextAdgC(std::int16_t id, CommandC* command);
    ~AutoNumTextAdgC() override;

    bool isUsable() const override;
    bool isValueValid() const override;
    // None: the widget draws the caption.
    const FixStringT* getDisplayText() const override;

    // False and no change when the text is missing or longer than 56.
    bool setTextId(TEXT_ID id);
    // Copied when given; null leaves the caption as it is.
    void setText(const FixStringT* text);
    // Empty until set.
    const FixStringT& getText() const override { return m_caption; }

private:
    FixStringT m_caption;
};
