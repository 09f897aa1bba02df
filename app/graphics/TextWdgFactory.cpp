#include "app/graphics/TextWdgFactory.h"

#include "app/graphics/AutoNumButtonWdgC.h"
#include "app/graphics/AutoNumTextWdgC.h"
#include "app/graphics/ButtonWdgC.h"
#include "app/graphics/StringWdgC.h"
#include "app/graphics/TextWdgC.h"
#include "app/graphics/TitleStringWdgC.h"
#include "app/graphics/TitleWdgC.h"

LeafWdgC* createTextWdg(WDG_TYPE type)
{
    switch (type)
    {
    case StringWdgC::TYPE: return new StringWdgC();
    case TextWdgC::TYPE: return new TextWdgC();
    case AutoNumTextWdgC::TYPE: return new AutoNumTextWdgC();
    case ButtonWdgC::TYPE: return new ButtonWdgC();
    case AutoNumButtonWdgC::TYPE: return new AutoNumButtonWdgC();
    case TitleWdgC::TYPE: return new TitleWdgC();
    case TitleStringWdgC::TYPE: return new TitleStringWdgC();
    default: return nullptr;
    }
}
