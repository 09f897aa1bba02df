#include "app/displays/DisplayWdgFactory.h"

#include "app/displays/LevelWdgC.h"
#include "app/displays/PlummetWdgC.h"

LeafWdgC* createDisplayWdg(WDG_TYPE type)
{
    switch (type)
    {
    case LevelWdgC::TYPE: return new LevelWdgC();
    case PlummetWdgC::TYPE: return new PlummetWdgC();
    default: return nullptr;
    }
}
