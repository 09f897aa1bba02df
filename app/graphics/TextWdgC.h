#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/graphics/LeafWdgC.h"

// A fixed text of the language file (a label, a line of a message), drawn
// once in the default colours until cleared (focus change, full redraw).
class QELM_API TextWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 9;

    // No text id yet (-1).
    TextWdgC();
    ~TextWdgC() override;

    // Reads the record and the text id; binds no adget.
    bool deserialize(UIiStreamC& in) override;
    bool serialize(UIoStreamC& out) const override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;

    // The text of the id into the shown text; "TXTID<id>" when it is missing
    // or longer than 56 characters.
    virtual void loadText();

    void setTextId(TEXT_ID id) { m_textId = id; }
    TEXT_ID getTextId() const { return m_textId; }
    // What the last draw showed.
    const FixStringT& getText() const { return m_text; }
    bool isDrawn() const { return m_drawn; }

protected:
    explicit TextWdgC(WDG_TYPE type);
    // The text of the id, or "TXTID<id>".
    void loadOwnText();
    void setShownText(const FixStringT& text) { m_text.assign(text); }
    void setDrawn(bool on) { m_drawn = on; }

private:
    bool m_drawn;
    TEXT_ID m_textId;
    FixStringT m_text;
};
