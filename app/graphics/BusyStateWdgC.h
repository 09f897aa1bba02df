#pragma once
#include "app/graphics/LeafWdgC.h"

class UIiStreamC;

// The widget of a busy state. It paints nothing itself (the animation's
// thread paints); going away asks for a full redraw so the next refresh
// repaints the screen without the animation.
class QELM_API BusyStateWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 33;

    BusyStateWdgC();
    // From a layout record; binds its adget to itself.
    explicit BusyStateWdgC(UIiStreamC& in, bool* ok = nullptr);
    ~BusyStateWdgC() override;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
};
