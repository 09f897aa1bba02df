#pragma once
#include "app/displays/GraphicWdgC.h"

// The instrument beside the electronic level (type 62, no adget).
class PlummetWdgC : public GraphicWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 62;

    PlummetWdgC();
    ~PlummetWdgC() override;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;

protected:
    bool bindsAdget() const override { return false; }

private:
    BitmapRefC* m_instrument;
};
