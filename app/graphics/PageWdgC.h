#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/graphics/WidgetC.h"

class LeafWdgC;
class KeyEvtC;
class SoftkeysWdgC;
class TouchEvtC;

// One page of a dialog: up to 40 leaf widgets with two focus orders (ENTER
// walks mode 0, the up and down arrows mode 1). The focused child is the
// page's next handler; keys and taps the child leaves unanswered move the
// focus, select numbered lines and buttons, or go to the softkey bar.
class QELM_API PageWdgC : public WidgetC
{
public:
    static constexpr int MAX_CHILDREN = 40;
    static constexpr int FORWARD = 0;
    static constexpr int BACKWARD = 1;

    PageWdgC();
    // Reads the page record and its leaves; check isValid and readFailed.
    explicit PageWdgC(UIiStreamC& in);
    ~PageWdgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    bool serialize(UIoStreamC& out) const override;
    bool isValid() const override;
    bool deserialize(UIiStreamC& in) override;
    // True when the data ended inside one of the page's records.
    bool readFailed() const { return m_readFailed; }

    bool addChild(LeafWdgC*& child);
    bool appendChild(LeafWdgC* child);
    LeafWdgC* getFocusedChild() const;
    std::int16_t getFocusIndex() const { return m_focusIndex; }
    void setFocusIndex(std::int16_t n);
    LeafWdgC* moveFocus(int mode, int steps);
    int findNextInOrder(int direction, int mode, std::uint8_t& order) const;
    std::int16_t getChildCount() const { return m_count; }
    LeafWdgC* getChild(int n) const;
    bool findChildIndex(const LeafWdgC* widget, std::int16_t& index) const;
    bool findChildByAdgetId(std::int16_t id, std::int16_t& index) const;
    // The first softkey bar, null when the page has none.
    SoftkeysWdgC* findSoftkeysWdg() const;
    bool findAutoNumText(int number, LeafWdgC*& widget) const;
    bool selectAutoNumButton(int number, LeafWdgC*& widget);
    void rebindAdgets();
    std::int32_t getLastKeyCode() const { return m_lastKey; }

    std::int16_t getCaptionId() const { return m_caption; }
    void setCaptionId(std::int16_t id) { m_caption = id; }
    FixStringT getCaption() const;
    void setDigitLock(bool on) { m_digitLock = on; }
    bool getDigitLock() const { return m_digitLock; }
    void setBackgroundFlag(bool on) { m_background = on; }
    void drawBackground(DisplayContextC* dc);
    void prepareRedraw(DisplayContextC* dc);
    void clearChildren();
    void removeLastChild();
    // The title appended to a colour page whose layout has none; null when
    // the layout brought a title, on a monochrome display, or once removed.
    const LeafWdgC* getDefaultTitle() const { return m_defaultTitle; }

    // The keyboard variant of a softkey bar fits this instrument; true for
    // any other leaf.
    static bool barFitsKeyboard(const LeafWdgC* bar);

private:
    void handleKey(const KeyEvtC& key, CommandC*& command);
    void handleTouchEvent(const TouchEvtC& touch, CommandC*& command);
    void handleSoftkey(EventC* event, CommandC*& command);
    void passToBar(SoftkeysWdgC& bar, EventC* event, CommandC*& command);
    void loseFocus(LeafWdgC* child);
    void giveFocus(std::int16_t index);
    bool focusedIs(WDG_TYPE type) const;
    bool hasTitle() const;
    void addDefaultTitle();

    LeafWdgC* m_children[MAX_CHILDREN];
    std::int16_t m_count;
    std::int16_t m_focusIndex;
    std::int32_t m_lastKey;
    bool m_digitLock;
    std::int16_t m_caption;
    bool m_background;
    bool m_readFailed;
    LeafWdgC* m_defaultTitle;
};
