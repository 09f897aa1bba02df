#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/graphics/WidgetC.h"

class TouchEvtC;

// Base of the widgets of one field: the cached text drawn last (a leaf
// repaints only when focused or when its text changed), the focus flag and
// the field's places in the two focus orders of its page (0 not in that
// order, 255 not built from a layout).
class QELM_API LeafWdgC : public WidgetC
{
public:
    static constexpr std::uint8_t ORDER_UNSET = 255;
    static constexpr int MODE_ENTER = 0;
    static constexpr int MODE_ARROW = 1;

    LeafWdgC(WDG_TYPE type, std::int16_t width);
    ~LeafWdgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void filterCommand(CommandC*& command) override;
    bool serialize(UIoStreamC& out) const override;
    bool isValid() const override;
    bool deserialize(UIiStreamC& in) override;
    virtual bool isFocusable() const;
    virtual void clearContent(int state);
    virtual void handleTouch(TouchEvtC* event, CommandC*& command);
    // The adget's display text; null without one.
    virtual const FixStringT* fetchText() const;

    void setFocus(int state);
    bool isFocused() const { return m_focused; }
    int getOrder(int mode) const;
    bool isInTabOrder() const;
    bool staysOnEnter() const { return m_stayOnEnter; }
    void setStaysOnEnter(bool on) { m_stayOnEnter = on; }
    void setEnterOrder(std::uint8_t order) { m_enterOrder = order; }
    void setArrowOrder(std::uint8_t order) { m_arrowOrder = order; }
    std::int16_t getWidth() const { return m_width; }
    void setWidth(std::int16_t width) { m_width = width; }
    const FixStringT& getCachedText() const { return m_cached; }

protected:
    // Value fields: reads the leaf record (and, when sized, the 16-bit width
    // that follows it), binds the adget to this field and empties the cached
    // text so the first draw paints the adget's text.
    bool deserializeValueField(UIiStreamC& in, bool sized);

private:
    FixStringT m_cached;
    bool m_focused;
    bool m_stayOnEnter;
    std::uint8_t m_enterOrder;
    std::uint8_t m_arrowOrder;
    std::int16_t m_width;
};
