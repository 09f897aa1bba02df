#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

class BitmapRefC;
class UIiStreamC;

// The EDM target: prism or reflectorless (status 161), from its own files.
class QELM_API EdmStateWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 25;

    EdmStateWdgC();
    // From a layout record.
    explicit EdmStateWdgC(UIiStreamC& in, bool* ok = nullptr);
    // For the status bar: placed at the position with the rectangle for taps.
    explicit EdmStateWdgC(const PointT& position);
    ~EdmStateWdgC() override;
    EdmStateWdgC(const EdmStateWdgC&) = delete;
    EdmStateWdgC& operator=(const EdmStateWdgC&) = delete;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;
    // The record; some states sit at a fixed place of the monochrome column.
    bool deserialize(UIiStreamC& in) override;

private:
    void init();

    std::int32_t m_state;
    BitmapRefC* m_prism;
    BitmapRefC* m_nonPrism;
};
