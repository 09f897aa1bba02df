#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"
#include "app/graphics/RectT.h"
#include "app/graphics/SizeT.h"

class BitmapRefC;

// The choice field: the chosen text of a SelectionListAdgC cut to a field
// of fixed width, followed by a left and a right arrow. A tap on an arrow
// acts as the left or right key (queued for the adget); a tap anywhere else
// on the field is consumed. The record holds the field width in characters.
class QELM_API SelectionListWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 11;
    static constexpr std::int32_t MAX_CLEARED_CHARS = 30;
    static constexpr std::int16_t MONO_INDENT = 7;

    // An unbound field of fieldWidth characters.
    explicit SelectionListWdgC(std::uint16_t fieldWidth = 0);
    ~SelectionListWdgC() override;

    // Reads the record and its field width, then binds the adget to itself.
    bool deserialize(UIiStreamC& in) override;
    bool serialize(UIoStreamC& out) const override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void handleTouch(TouchEvtC* event, CommandC*& command) override;
    // Cell of the display context's default font, then the arrows.
    virtual void initCellSize();
    // The arrow pictures the bitmap store holds.
    virtual void loadArrows();

    std::uint16_t getFieldWidth() const { return m_fieldWidth; }
    const SizeT& getCellSize() const { return m_cell; }
    std::int16_t getIndent() const { return m_indent; }
    const RectT& getLeftArrowRect() const { return m_leftRect; }
    const RectT& getRightArrowRect() const { return m_rightRect; }
    void setLeftArrowRect(const RectT& rect) { m_leftRect = rect; }
    void setRightArrowRect(const RectT& rect) { m_rightRect = rect; }

private:
    void drawArrows(DisplayContextC& dc, PointT p, std::int32_t editState);

    BitmapRefC* m_left;
    BitmapRefC* m_right;
    BitmapRefC* m_leftGrey;
    BitmapRefC* m_rightGrey;
    std::uint16_t m_fieldWidth;
    SizeT m_cell;
    RectT m_leftRect;
    RectT m_rightRect;
    std::int16_t m_indent;
};
