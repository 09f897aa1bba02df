#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/graphics/LeafWdgC.h"
#include "app/graphics/TitleBarSupport.h"

class BitmapRefC;
class DialogWdgC;

// The title bar of a dialog: the title text of its text id, on a colour
// display over the title picture of the dialog's style, on a monochrome one
// with the page counter ("Setup 2/3"). A tap on the bar's right corner
// acts as the escape key. Paints once until cleared (focus change, full
// redraw).
class QELM_API TitleWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 34;

    // The default title of a page without one: no text id yet (-1), the
    // pictures fetched on the first draw.
    TitleWdgC();
    ~TitleWdgC() override;

    // Reads the record and the title text id; binds no adget.
    bool deserialize(UIiStreamC& in) override;
    bool serialize(UIoStreamC& out) const override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    // Always: the page hands taps on the bar to it whatever its orders.
    bool isFocusable() const override;
    void clearContent(int state) override;
    void handleTouch(TouchEvtC* event, CommandC*& command) override;

    // The title of the text id into the shown title ("** NOT DEFINED YET! **"
    // for id -1, "TXTID<id>" for a missing text), with the page counter when
    // this display shows one.
    virtual void loadTitle();
    virtual void ensureBitmaps();
    virtual void loadBitmaps();
    // True on monochrome displays.
    virtual bool showsPageCounter() const;
    virtual DialogWdgC* findDialogWdg() const;

    void setTitleId(TEXT_ID id) { m_titleId = id; }
    TEXT_ID getTitleId() const { return m_titleId; }
    const FixStringT& getTitle() const { return m_title; }
    bool isDrawn() const { return m_drawn; }

private:
    bool m_drawn;
    TEXT_ID m_titleId;
    FixStringT m_title;
    BitmapRefC* m_pictures[ttl::PICTURE_COUNT];
    bool m_picturesFetched;
    std::int32_t m_titleStyle;
};
