#pragma once
#include <cstdint>

#include "app/framework/DialogWidgetIC.h"
#include "app/graphics/WidgetC.h"

class BitmapRefC;
class DialogAdgC;
class KeyEvtC;
class LeafWdgC;
class BitmapC;
class PageWdgC;
class TouchEvtC;

// The root of a dialog's widget tree: up to 8 pages, one shown. Pages are
// chosen by the page keys, by taps on the tab row and by the numbers of
// numbered lines and buttons on any page (two-key numbers after the 0 key);
// on a colour display a tab frame is drawn above the page. The page, focus
// and softkey state survive hide and show in a DialogWdgMementoC.
class QELM_API DialogWdgC : public WidgetBaseT<DialogWidgetIC>
{
public:
    static constexpr int MAX_PAGES = 8;
    static constexpr std::int32_t TAB_ROW_Y = 52;
    static constexpr std::int32_t TAB_ROW_HEIGHT = 23;

    DialogWdgC();
    // Reads the dialog record and its pages; owner is the dialog adget that
    // asked for the tree (bound when the record names no dialog adget).
    DialogWdgC(UIiStreamC& in, DialogAdgC* owner);
    ~DialogWdgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    virtual void drawFrame(DisplayContextC* dc);
    bool serialize(UIoStreamC& out) const override;
    bool isValid() const override;
    bool deserialize(UIiStreamC& in) override;

    // True when the data ended inside a record or a record was out of range.
    bool readFailed() const { return m_readFailed; }
    // The dialog, its pages and their leaves are all valid.
    bool isTreeValid() const;

    int countPages() const;
    std::int16_t getCurrentPageIndex() const { return m_shown; }
    PageWdgC* getCurrentPage() const;
    PageWdgC* getPage(int n) const;
    PageWdgC* selectPage(int n);
    void nextPage();
    void previousPage();
    void showFirstPage();
    bool addPage(PageWdgC* page);
    void removePage(int n);
    void removeLastPage() { removePage(-1); }
    void resetPages();
    bool focusWidget(const LeafWdgC* widget);
    bool focusAdgetById(std::int16_t id);
    void setDigitLockAll(bool on);
    bool getDigitMode() const { return m_digitMode; }
    std::int32_t getTitleStyle() const;
    void setTitleStyle(std::int32_t style) { m_titleStyle = style; }
    std::int32_t getFirstVisibleTab() const { return m_firstTab; }
    void scrollTabsLeft();
    void scrollTabsRight();
    bool isOnScrollArrow(const PointT& p) const;
    void scrollTabsByArrow(const PointT& p);
    bool showsPageCounter() const;
    DialogAdgC* getDialogAdget() const;

    // DialogWidgetIC
    DialogWdgMementoIC* saveState() const override;
    void restoreState(const DialogWdgMementoIC& state) override;
    int getPageCount() const override { return m_count; }
    std::int32_t getShownPageKind() const override;
    bool isFocusedChild(const AdgetC& adget) const override;
    void moveFocus(int order, int steps) override;
    bool focusAdget(const AdgetC& adget) override;
    bool focusById(std::int16_t adgetId) override;

private:
    void handleKey(const KeyEvtC& key, CommandC*& command);
    void handleTouchEvent(const TouchEvtC& touch, CommandC*& command);
    void loadTabBitmaps();
    void makeShownPageNext();
    void markFullRedraw();
    BitmapC* tabBitmap(int index) const;

    static constexpr int TAB_BITMAPS = 13;
    PageWdgC* m_pages[MAX_PAGES];
    std::int16_t m_count;
    std::int16_t m_shown;
    bool m_digitMode;
    std::int32_t m_titleStyle;
    std::int32_t m_firstTab;
    BitmapRefC* m_tabs[TAB_BITMAPS];
    bool m_readFailed;
};
