#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/LeafAdgC.h"
#include "app/graphics/ButtonAdgIC.h"

class BitmapRefC;
class KeyEvtC;

// A push button: answers Enter with a copy of its command. Its caption,
// number and picture, when set, replace what the button widget's layout
// record gives (a "$" placeholder caption, the number of a numbered button,
// a picture instead of a text).
class ButtonAdgC : public LeafAdgC, public ButtonAdgIC
{
public:
    static constexpr std::int32_t KIND = 10;

    // The command stays the caller's; null gives a button that answers nothing.
    ButtonAdgC(std::int16_t id, CommandC* command);
    ~ButtonAdgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool isUsable() const override;
    bool isValueValid() const override;
    // None: the widget draws the caption or the picture.
    const FixStringT* getDisplayText() const override;
    // Enter gives a copy of the command; other keys nothing.
    virtual void handleKey(const KeyEvtC& key, CommandC*& command);

    // Copied when given; null leaves the caption as it is.
    void setCaption(const FixStringT* caption);
    // False and no change when the text is missing or longer than 56.
    bool setCaptionTextId(TEXT_ID id);
    const FixStringT& getCaption() const override { return m_caption; }
    void setNumber(std::int32_t number) { m_number = number; }
    std::int32_t getNumber() const override { return m_number; }
    // A picture of the bitmap store (not owned); null for a text button.
    void setBitmap(BitmapRefC* bitmap) { m_bitmap = bitmap; }
    BitmapRefC* getBitmap() const override { return m_bitmap; }

private:
    FixStringT m_caption;
    std::int32_t m_number;
    BitmapRefC* m_bitmap;
};
