#include "app/graphics/StatusWdgFactory.h"

#include "app/graphics/BatteryStateWdgC.h"
#include "app/graphics/BusyStateWdgC.h"
#include "app/graphics/CharInputStateWdgC.h"
#include "app/graphics/CompensatorAndFaceStateWdgC.h"
#include "app/graphics/CompensatorStateWdgC.h"
#include "app/graphics/DeviceStateWdgC.h"
#include "app/graphics/EdmStateWdgC.h"
#include "app/graphics/PrismTypeStateWdgC.h"
#include "app/graphics/TelescopeFaceStateWdgC.h"
#include "app/graphics/TimeStateWdgC.h"
#include "app/graphics/AngleCountStateWdgC.h"
#include "app/graphics/MorePgStateWdgC.h"
#include "app/graphics/OffsetStateWdgC.h"
#include "app/graphics/QuickCodeStateWdgC.h"
#include "app/graphics/VAngleStateWdgC.h"

LeafWdgC* createStatusWdg(WDG_TYPE type)
{
    switch (type)
    {
    case EdmStateWdgC::TYPE: return new EdmStateWdgC();
    case CharInputStateWdgC::TYPE: return new CharInputStateWdgC();
    case TelescopeFaceStateWdgC::TYPE: return new TelescopeFaceStateWdgC();
    case BatteryStateWdgC::TYPE: return new BatteryStateWdgC();
    case BusyStateWdgC::TYPE: return new BusyStateWdgC();
    case CompensatorStateWdgC::TYPE: return new CompensatorStateWdgC();
    case DeviceStateWdgC::TYPE: return new DeviceStateWdgC();
    case PrismTypeStateWdgC::TYPE: return new PrismTypeStateWdgC();
    case TimeStateWdgC::TYPE: return new TimeStateWdgC();
    case CompensatorAndFaceStateWdgC::TYPE: return new CompensatorAndFaceStateWdgC();
    case QuickCodeStateWdgC::TYPE: return new QuickCodeStateWdgC();
    case OffsetStateWdgC::TYPE: return new OffsetStateWdgC();
    case AngleCountStateWdgC::TYPE: return new AngleCountStateWdgC();
    case MorePgStateWdgC::TYPE: return new MorePgStateWdgC();
    case VAngleStateWdgC::TYPE: return new VAngleStateWdgC();
    default: return nullptr;
    }
}
