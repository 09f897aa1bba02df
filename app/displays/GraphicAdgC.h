#pragma once
#include <cstdint>

#include "app/framework/LeafAdgC.h"

// The data side of a graphic display: a leaf adget of the picture's kind
// that points at its dialog's values and shows no text. The widget binds
// itself to it when built from the layout; the adget deletes a widget still
// bound to it.
class GraphicAdgC : public LeafAdgC
{
public:
    GraphicAdgC(std::int32_t kind, std::int16_t id);
    ~GraphicAdgC() override;
    GraphicAdgC(const GraphicAdgC&) = delete;
    GraphicAdgC& operator=(const GraphicAdgC&) = delete;

    bool isUsable() const override;
    bool isValueValid() const override;
    const FixStringT* getDisplayText() const override;
};
