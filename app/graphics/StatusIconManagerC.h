#pragma once
#include <cstdint>
#include <map>

#include "app/framework/QelmExport.h"
#include "app/graphics/PointT.h"

class BitmapRefC;
class CommandC;
class DisplayContextC;
class EventC;
class StatusIconEntryT;

// The type of a status-bar icon: 1 clock, 2 battery, 3 compensator and
// telescope face, 4 prism type, 5 character input mode, 6 communication
// device, 7 place of the measuring animation, 8 EDM target, 9 compensator,
// 10 telescope face.
using STATUS_ICON_TYPE = std::int32_t;

// The status bar of a colour display: a background picture and state icons
// keyed by type. Draws the changed icons on each idle pass, turns a tap on
// an active icon into a status-bar event, and lets applications switch the
// touch response off while they are open.
class QELM_API StatusIconManagerC
{
public:
    static constexpr std::int32_t BAR_WIDTH = 320;
    static constexpr std::int32_t BAR_HEIGHT = 32;

    StatusIconManagerC();
    virtual ~StatusIconManagerC();
    StatusIconManagerC(const StatusIconManagerC&) = delete;
    StatusIconManagerC& operator=(const StatusIconManagerC&) = delete;

    virtual void start() {}
    virtual void stop() {}
    // 1 added; 0 for type 7, a type outside 1 to 10, x >= 320 or a type
    // that has an icon already.
    virtual int addIcon(STATUS_ICON_TYPE type, const PointT& position, std::int32_t mode);
    virtual void removeAllIcons();
    // Removes the icon and lays the others out again; 0 without one.
    virtual int removeIcon(STATUS_ICON_TYPE type);
    virtual int hasIcon(STATUS_ICON_TYPE type) const;
    virtual int setIconMode(STATUS_ICON_TYPE type, std::int32_t mode);
    virtual std::int32_t getIconMode(STATUS_ICON_TYPE type) const;
    // Forced: every icon forgets what it drew and draws again. Unforced, the
    // display context's status-bar mark forces a pass with the background.
    virtual void drawIcons(DisplayContextC* dc, CommandC*& passThrough, bool force);
    // A tap on an active icon posts its event and answers a NopCmdC.
    virtual void handleTouch(EventC* event, CommandC*& command);
    // Queues a status-bar event (while an editor runs, only for type 5).
    virtual int postIconTouched(STATUS_ICON_TYPE type);

    void drawBackground(DisplayContextC* dc);
    static bool isInStatusBar(const PointT& point);
    // 1 when no background was set (the handle is taken), else 0.
    int setBackground(BitmapRefC* background);
    // Repaints the bar (only while the main object runs).
    void refresh();
    int setSuspended(bool on);
    bool isSuspended() const { return m_suspended != 0; }
    static void resumeIcons();
    static void suspendIcons(bool on);
    bool getIconPosition(STATUS_ICON_TYPE type, PointT& position) const;
    void setTouchOff(bool on) { m_touchOff = on ? 1 : 0; }
    bool isTouchOff() const { return m_touchOff != 0; }
    const StatusIconEntryT* findEntry(STATUS_ICON_TYPE type) const;

private:
    std::map<STATUS_ICON_TYPE, StatusIconEntryT*> m_icons;
    BitmapRefC* m_background;
    std::uint8_t m_touchOff;
    std::uint8_t m_suspended;
};
