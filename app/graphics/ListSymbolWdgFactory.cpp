#include "app/graphics/ListSymbolWdgFactory.h"

#include "app/graphics/HgtDiffSymbWdgC.h"
#include "app/graphics/HorDistSymbWdgC.h"
#include "app/graphics/LaserPointerWdgC.h"
#include "app/graphics/ProgressBarWdgC.h"
#include "app/graphics/SelectionListWdgC.h"
#include "app/graphics/SlopeDistSymbWdgC.h"

LeafWdgC* createListSymbolWdg(WDG_TYPE type)
{
    switch (type)
    {
    case SelectionListWdgC::TYPE:
        return new SelectionListWdgC();
    case ProgressBarWdgC::TYPE:
        return new ProgressBarWdgC();
    case LaserPointerWdgC::TYPE:
        return new LaserPointerWdgC();
    case SlopeDistSymbWdgC::TYPE:
        return new SlopeDistSymbWdgC();
    case HorDistSymbWdgC::TYPE:
        return new HorDistSymbWdgC();
    case HgtDiffSymbWdgC::TYPE:
        return new HgtDiffSymbWdgC();
    default:
        return nullptr;
    }
}
