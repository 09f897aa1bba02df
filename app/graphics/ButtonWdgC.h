#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/graphics/LeafWdgC.h"

// A push button: the picture of its ButtonAdgC, or a caption of the language
// file. A caption made only of "$" is a placeholder: the field is cleared
// over its length and the adget's caption drawn centred in it. A tap on a
// usable button answers the adget's command.
class QELM_API ButtonWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 10;
    static constexpr std::uint32_t MAX_PLACEHOLDER = 24;

    // No caption id yet (-1).
    ButtonWdgC();
    ~ButtonWdgC() override;

    // Reads the record and the caption id, then binds the adget to this button.
    bool deserialize(UIiStreamC& in) override;
    bool serialize(UIoStreamC& out) const override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;
    void handleTouch(TouchEvtC* event, CommandC*& command) override;

    // The text of the caption id into the shown caption, or "TXTID<id>".
    void loadCaption();
    void setCaptionId(TEXT_ID id) { m_captionId = id; }
    TEXT_ID getCaptionId() const { return m_captionId; }
    const FixStringT& getCaption() const { return m_caption; }
    bool isDrawn() const { return m_drawn; }
    // The caption is 1 to 24 "$" characters.
    static bool isPlaceholder(const FixStringT& caption);

protected:
    explicit ButtonWdgC(WDG_TYPE type);
    // Reads the record and the caption id.
    bool readCaptionRecord(UIiStreamC& in);
    void setDrawn(bool on) { m_drawn = on; }

private:
    bool m_drawn;
    TEXT_ID m_captionId;
    FixStringT m_caption;
};
