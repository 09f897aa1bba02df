#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"
#include "app/graphics/TitleBarSupport.h"

class BitmapRefC;
class DialogWdgC;

// A title bar whose text comes from its TitleStringAdgC (a title composed
// at run time); otherwise drawn and tapped as the title of TitleWdgC.
class QELM_API TitleStringWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 59;

    explicit TitleStringWdgC(std::int16_t width = -1);
    ~TitleStringWdgC() override;

    // Reads the record and the width, then binds the adget to this bar.
    bool deserialize(UIiStreamC& in) override;
    bool serialize(UIoStreamC& out) const override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    bool isFocusable() const override;
    void clearContent(int state) override;
    void handleTouch(TouchEvtC* event, CommandC*& command) override;

    virtual void ensureBitmaps();
    virtual void loadBitmaps();
    virtual DialogWdgC* findDialogWdg() const;

    bool isDrawn() const { return m_drawn; }

private:
    BitmapRefC* m_pictures[ttl::PICTURE_COUNT];
    bool m_picturesFetched;
    bool m_drawn;
    std::int32_t m_titleStyle;
};
