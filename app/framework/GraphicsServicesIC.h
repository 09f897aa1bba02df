#pragma once
#include <cstdint>

#include "app/graphics/PointT.h"
#include "devices/interface/ProviderSlot.h"

class DialogAdgC;

// What the main object needs of the graphics layer beyond DisplayContextIC:
// drawing and flushing a dialog, the status bar, the bitmap store, the busy
// animation and the full-screen pictures. Installed by the graphics layer;
// without it nothing is drawn.
class GraphicsServicesIC
{
public:
    virtual ~GraphicsServicesIC() = default;
    // Draws the dialog's widget into the display context and hands the frame
    // to the device services; false when the dialog has no dialog widget.
    virtual bool drawDialog(DialogAdgC& dialog) = 0;
    // The display context's second mark.
    virtual void setUserFlag() = 0;
    // 0 off, 1 to 3 the full-screen pictures.
    virtual void setScreenOverlay(std::int32_t picture) = 0;

    // The status bar manager (colour displays): created and started on the
    // first call that needs it.
    virtual void startStatusBar() = 0;
    virtual void drawStatusIcons() = 0;
    virtual void handleStatusBarTouch(const PointT& point) = 0;
    // Stops and deletes the manager when it exists, and the quick-code state.
    virtual void deleteStatusBar() = 0;

    // Registers the built-in bitmaps of the status bar, title, tabs, softkeys,
    // menus and measuring icons; releases all of the store.
    virtual void loadStatusBitmaps() = 0;
    virtual void releaseBitmaps() = 0;

    virtual void createBusyAnimation() = 0;
    virtual void deleteBusyAnimation() = 0;
    // A busy state shown around a long operation.
    virtual void beginBusyState(std::int16_t id, std::int32_t state) = 0;
    virtual void endBusyState() = 0;

    DUNV_PROVIDER_SLOT(GraphicsServicesIC)
};
