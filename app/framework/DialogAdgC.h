#pragma once
#include <cstdint>

#include "app/framework/AdgetC.h"

class DialogWdgMementoIC;
class DialogWidgetIC;

// The adget of a dialog (kind 3, id = dialog id). It has a widget tree only
// while it is shown: show builds the tree from the dialog's layout, hide
// keeps the tree's state and deletes it.
class DialogAdgC : public AdgetC
{
public:
    static constexpr std::int32_t KIND = 3;

    explicit DialogAdgC(std::int16_t dialogId);
    ~DialogAdgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    // True when the widget tree was built.
    virtual bool show();
    virtual void hide();
    virtual void activate();
    virtual void deactivate();
    virtual void onUpdate();
    virtual bool getRestoreFlag() const;
    // Returns the previous value.
    virtual bool setRestoreFlag(bool on);
    virtual void onFocusEnter(AdgetC& leaf, DialogAdgC& dialog);
    virtual void onFocusLeave(AdgetC& leaf, DialogAdgC& dialog);
    // An overlay is drawn over the dialog below, which then stays shown.
    virtual bool isOverlay() const;
    virtual bool returnsOne() const;

    bool focusById(std::int16_t adgetId);
    void setPageBackground(bool on) { m_pageBackground = on; }
    bool getPageBackground() const { return m_pageBackground; }
    void setSinglePageTab(bool on) { m_singlePageTab = on; }
    bool getSinglePageTab() const { return m_singlePageTab; }
    void setTitleOverride(std::int32_t style) { m_titleOverride = style; }
    std::int32_t getTitleOverride() const { return m_titleOverride; }
    // Never cleared once set.
    void setFrameless() { m_frameless = true; }
    bool getFrameless() const { return m_frameless; }
    bool hasSavedState() const { return m_savedState != nullptr; }

    DialogWidgetIC* getDialogWidget() const;

private:
    DialogWdgMementoIC* m_savedState;
    bool m_restore;
    bool m_pageBackground;
    bool m_singlePageTab;
    std::int32_t m_titleOverride;
    bool m_frameless;
};
