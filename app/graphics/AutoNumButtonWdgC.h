#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/ButtonWdgC.h"

class BitmapRefC;

// A numbered button of a menu: with the picture of its ButtonAdgC, the
// picture with the caption under it ("4 Setup" when the instrument has a
// numeric keyboard); without one, the caption and its number label
// ("  (4)") at the right. The page presses it by its digit.
class QELM_API AutoNumButtonWdgC : public ButtonWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 37;
    static constexpr std::int16_t LABEL_X = 232;
    static constexpr BITMAP_ID DISABLE_BITMAP = 110;
    static constexpr BITMAP_ID NUMBER_BITMAP_BASE = 112;

    // No number (-1), numbers not shown.
    AutoNumButtonWdgC();
    ~AutoNumButtonWdgC() override;

    // Reads the record, the caption id and the number, asks whether the
    // instrument has a numeric keyboard, and binds the adget to this button.
    bool deserialize(UIiStreamC& in) override;
    bool serialize(UIoStreamC& out) const override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;

    // The adget's number when it has one, else the layout's.
    std::int32_t getNumber() const;
    void setNumber(std::int8_t number) { m_number = number; }
    std::int8_t getLayoutNumber() const { return m_number; }
    bool showsNumbers() const { return m_numbersShown; }
    // The label put before the caption under a picture: "n ", or "0m " with
    // m = n - 9 for 10 to 18.
    FixStringT formatNumber() const;
    // The number's picture ("IconNum4", "IconNum03" for 12) for 1 to 19;
    // null for other numbers or when the store lacks it.
    BitmapRefC* getNumberBitmap() const;
    BitmapRefC* getDisableBitmap() const;
    // The touch area around the picture at the position.
    RectT getTouchRect() const;

private:
    std::int8_t m_number;
    bool m_numbersShown;
};
