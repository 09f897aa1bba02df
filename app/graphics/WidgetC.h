#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/WidgetIC.h"
#include "app/graphics/WidgetTypes.h"

class AdgetC;
class DisplayContextC;
class UIiStreamC;
class UIoStreamC;

// Base of every widget: the view of one adget, read from a layout record.
// The widget's next handler is its adget; drawing runs along the chain's
// pass-through place (passEvent) with the display context as its argument.
// BaseIC is the interface the widget shows the adgets: WidgetIC, or
// DialogWidgetIC for the root of a dialog's tree.
template <class BaseIC>
class QELM_API WidgetBaseT : public BaseIC
{
public:
    // The adget id before a layout named one.
    static constexpr std::int16_t NO_ADGET_YET = 1;

    explicit WidgetBaseT(WDG_TYPE type);
    ~WidgetBaseT() override;
    WidgetBaseT(const WidgetBaseT&) = delete;
    WidgetBaseT& operator=(const WidgetBaseT&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    // The pass-through place: draws into the display context given.
    void passEvent(void* argument, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    virtual void draw(DisplayContextC* dc, CommandC*& passThrough);
    virtual void setAdget(AdgetC* adget);
    virtual void setPosition(const PointT& point);
    virtual bool serialize(UIoStreamC& out) const;
    bool isValid() const override;
    // Reads the record header; false when the data ended inside it.
    virtual bool deserialize(UIiStreamC& in);

    WDG_TYPE getType() const { return m_type; }
    AdgetC* getAdget() const { return m_adget; }
    std::int16_t getAdgetId() const { return m_adgetId; }
    RectT getRect() const override { return m_rect; }
    PointT getPosition() const override;
    PointT getOwnPosition() const { return m_position; }
    void setPositionXY(std::int32_t x, std::int32_t y) { m_position = PointT(x, y); }
    void setPositionPoint(const PointT& p) { m_position = p; }
    void setRect(const RectT& r) { m_rect = r; }
    bool followsAdget() const override { return m_followsAdget; }
    void setFollowsAdget(bool on) override { m_followsAdget = on; }
    void setAdgetId(std::int16_t id) { m_adgetId = id; }
    void setColonFlag(bool on) { m_colon = on; }
    bool getColonFlag() const { return m_colon; }
    // The colon column of the page this widget sits on; true when the colon
    // flag is set and the column is not 0.
    bool getColonColumn(std::int32_t& x) const;

    void appendHandler(EventHandlerC* handler);
    void insertHandlerChain(EventHandlerC* after, EventHandlerC* chain);
    void removeHandler(EventHandlerC* handler);

    // The display size, asked once for all widgets.
    static std::int32_t screenWidth();
    static std::int32_t screenHeight();

protected:
    // Gives the command without target the widget as target.
    void targetCommand(CommandC* command);

private:
    WDG_TYPE m_type;
    AdgetC* m_adget;
    std::int16_t m_adgetId;
    PointT m_position;
    RectT m_rect;
    bool m_colon;
    bool m_followsAdget;
};


extern template class WidgetBaseT<WidgetIC>;
extern template class WidgetBaseT<DialogWidgetIC>;

// The widgets of pages and fields.
class QELM_API WidgetC : public WidgetBaseT<WidgetIC>
{
public:
    explicit WidgetC(WDG_TYPE type) : WidgetBaseT<WidgetIC>(type) {}
};
