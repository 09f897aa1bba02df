#pragma once
#include <cstdint>

#include "app/graphics/ColourPaletteC.h"

// The six colour codes of a display context, widget or adget: c0 normal ink,
// c1 paper, c2 ink and c3 paper of selector 4, c4 ink of selector 1, c5 what
// the key colour 234 of file pictures becomes (255: the frame stays).
struct DisplayColoursT
{
    COLOUR_CODE c[6] = {0, 254, 254, 169, 209, 255};

    bool operator==(const DisplayColoursT& o) const
    {
        for (int i = 0; i < 6; ++i)
            if (c[i] != o.c[i])
                return false;
        return true;
    }
};
