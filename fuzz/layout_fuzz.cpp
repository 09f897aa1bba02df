// Dialog layouts come from language files that arrive on a USB stick or by
// upload. The widget tree is read from the bytes as a shown dialog reads it:
// a record cut short or out of range must be refused, never read past.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/framework/DialogAdgC.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/LeafWdgC.h"
#include "app/graphics/WidgetFactoryC.h"

namespace {
volatile std::uint32_t g_layoutSink = 0;

bool s_layoutColour = true;
bool layoutColourQuery()
{
    return s_layoutColour;
}

// A few registered adgets so records bind, fall back and miss.
struct AdgetsT
{
    AdgetsT()
        : leaf(6, 10, LeafAdgC::MAX_TEXT, nullptr, 0), fallback(2, 3, LeafAdgC::MAX_TEXT, nullptr, 0),
          named(6, 40, LeafAdgC::MAX_TEXT, nullptr, 0)
    {
    }
    LeafAdgC leaf;
    LeafAdgC fallback;
    LeafAdgC named;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the display kind; the rest is the layout.
    s_layoutColour = (data[0] & 1) != 0;
    setColourDisplayQuery(layoutColourQuery);
    std::vector<std::uint8_t> layout(data + 1, data + size);
    {
        AdgetsT adgets;
        DialogAdgC dialog(9000);
        UIiStreamC in(layout.data(), static_cast<std::uint32_t>(layout.size()));
        DialogWdgC* tree = WidgetFactoryC::getInstance()->createDialogWdg(in, &dialog);
        if (tree != nullptr) {
            g_layoutSink = g_layoutSink + (tree->isTreeValid() ? 1 : 0);
            for (int p = 0; p < tree->getPageCount(); ++p) {
                PageWdgC* page = tree->getPage(p);
                for (int steps = -2; steps <= 2 && page != nullptr; ++steps)
                    page->moveFocus(steps & 1, steps);
            }
            tree->nextPage();
            UIoStreamC out;
            tree->serialize(out);
            g_layoutSink = g_layoutSink + static_cast<std::uint32_t>(out.str().size());
            delete tree;
        }
        dialog.setWidget(nullptr);
        dialog.setNextHandler(nullptr);
    }
    WidgetFactoryC::destroyInstance();
    shutdownUiSingletons();
    setColourDisplayQuery(nullptr);
    return 0;
}
