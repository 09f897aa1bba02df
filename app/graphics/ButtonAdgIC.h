#pragma once
#include <cstdint>

class BitmapRefC;
class FixStringT;

// What the button widgets read of the button adget that is their model: the
// caption, number and picture that replace the layout record's. The adget
// implements it beside its adget base.
class ButtonAdgIC
{
public:
    static constexpr std::int32_t NO_NUMBER = -1;

    virtual ~ButtonAdgIC() = default;
    // Empty until set.
    virtual const FixStringT& getCaption() const = 0;
    // NO_NUMBER until set: the layout's number holds.
    virtual std::int32_t getNumber() const = 0;
    // A picture of the bitmap store; null for a text button.
    virtual BitmapRefC* getBitmap() const = 0;
};
