#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/graphics/LeafWdgC.h"

// A text field of a width in characters; its adget formats and pads the
// text, the field draws it by the leaf rule. The layout may give an initial
// text that the adget takes over as its value when asked to.
class QELM_API StringWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 6;

    // An unbound field without an initial text.
    explicit StringWdgC(std::int16_t width = -1);
    ~StringWdgC() override;

    // Reads the record, the width and the initial text id, then binds the
    // adget to this field.
    bool deserialize(UIiStreamC& in) override;
    bool serialize(UIoStreamC& out) const override;

    // The initial text; null when the id names none (0 or -1) or the text
    // is missing from the language file.
    const FixStringT* getInitialText() const;
    // Stores the id and loads its text.
    void setInitialTextId(TEXT_ID id);
    TEXT_ID getInitialTextId() const { return m_initialTextId; }

private:
    TEXT_ID m_initialTextId;
    FixStringT m_initialText;
};
