#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/GraphicsServicesIC.h"
#include "app/framework/QelmExport.h"

class BusyStateAdgC;
class DisplayContextC;

// What the main object asks of the graphics layer, done with the real
// objects: the display context, the status bar, the bitmap store, the busy
// animation and the full-screen pictures. Everything it draws on the
// application thread it draws under the drawing lock, so the busy
// animation's thread never paints in between.
class QELM_API GraphicsServicesC : public GraphicsServicesIC
{
public:
    // The library's provider, created on first use.
    static GraphicsServicesC* getInstance();
    // Puts the library's provider into the slot unless one is there already,
    // and the widget factory into its slot likewise.
    static void installIfEmpty();
    // Empties the slot when it holds the library's provider, ends the busy
    // states, status bar and busy animation still alive, empties the bitmap
    // store, deletes the widget factory, closes the library's display
    // context and deletes the provider.
    static void destroyInstance();

    // The context everything is drawn into: the installed one, else the
    // library's, created and opened on first use.
    static DisplayContextC* displayContext();

    GraphicsServicesC() = default;
    ~GraphicsServicesC() override;
    GraphicsServicesC(const GraphicsServicesC&) = delete;
    GraphicsServicesC& operator=(const GraphicsServicesC&) = delete;

    bool drawDialog(DialogAdgC& dialog) override;
    void setUserFlag() override;
    void setScreenOverlay(std::int32_t picture) override;

    void startStatusBar() override;
    // Also hands the frame over when no dialog is open to do it, so the bar
    // reaches the display on its own.
    void drawStatusIcons() override;
    void handleStatusBarTouch(const PointT& point) override;
    void deleteStatusBar() override;

    void loadStatusBitmaps() override;
    void releaseBitmaps() override;

    void createBusyAnimation() override;
    void deleteBusyAnimation() override;
    // State 2 shows the busy state at once; any other leaves it idle.
    void beginBusyState(std::int16_t id, std::int32_t state) override;
    // Ends the innermost busy state; nothing when none is open.
    void endBusyState() override;

    std::size_t getBusyStateCount() const { return m_busyStates.size(); }

private:
    void endAllBusyStates();

    static GraphicsServicesC* s_instance;
    // Innermost last; owned.
    std::vector<BusyStateAdgC*> m_busyStates;
};
