#pragma once
#include <cstdint>

class FixStringT;

// What the choice field reads of the selection list adget that is its model;
// the adget implements it beside its adget base.
class SelectionListAdgIC
{
public:
    static constexpr std::int32_t ALIGN_RIGHT = 0;
    static constexpr std::int32_t ALIGN_CENTRE = 2;
    static constexpr std::int32_t ALIGN_LEFT = 1;

    virtual ~SelectionListAdgIC() = default;
    // Never null: an empty text when nothing is selected.
    virtual const FixStringT* getSelectedText() const = 0;
    virtual std::int32_t getItemCount() const = 0;
    // ALIGN_RIGHT, ALIGN_CENTRE, any other value left.
    virtual std::int32_t getAlignment() const = 0;
    // The arrows are drawn even with fewer than two items.
    virtual bool showsArrowsAlways() const = 0;
};
