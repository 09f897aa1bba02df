/*
 * Offers the application free functions over the one CDunvInterface instance; a large part of them
 * hand their arguments and the driver's answer straight through. Some do work of their own: the
 * event wait turns a stored mask into flags, device messages and softkeys are renumbered, and two
 * display properties are asked once and remembered. A distance measurement runs through
 * devMeasDist and devWaitOnDist, which share s_measureMode with the animation functions that
 * decide whether the status icon moves. Another group answers with constants and leaves the driver
 * alone.
 */
#include "app/framework/DevFacade.h"

#include "app/framework/FixStringT.h"
#include "app/framework/ScreenSaverCtrlIC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/DisplayLockC.h"
#include "app/graphics/StatusIconAnimationC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/DebugOutput.h"

namespace
{
// Facade state; used on the application thread only.
unsigned short s_eventWaitMask = WAIT_MASK_ALL;
// Program of the distance measurement under way, -1 for none. It outlives a devMeasDist call made
// without stop, so that a following devWaitOnDist still knows which program is running.
int s_measureMode = -1;
short s_currentDialogId = 0;
// Raised by devSendAKeyEvent and not reset anywhere, so only differences between two readings
// carry meaning.
std::uint64_t s_ownKeysSent = 0;
int s_colourDisplay = -1; // -1: not asked yet
int s_touchScreen = -1;

const short NOT_ASKED = DEV_RC_NOT_ASKED;
// An event that was asked for starts out as "nothing pending"; devWaitOnEvent reports it as ready
// only once its flag has become 0.
const short ASKED = DEV_RC_NOTHING_PENDING;
const unsigned short DEVFACADE_STATUS_EDM_MODE = 161;
// The cell of the built-in font, which draws when no language is loaded.
const SizeT TEXT_CELL(9, 16);

// The callers use the result without a null test, so the instance has to be obtainable whenever a
// forwarding function is called.
CDunvInterface* dunv()
{
    return CDunvInterface::GetInstance();
}

// Application codes of the device messages 1 to 37 (index = device code).
const int MESSAGE_MAP[38] = {
    0,  1,  2,  3,  4,  5,  6,  7,  9,  8,  10, 11, 12, 13, 14, 15, 16, 18, 19,
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 17, 30, 31, 32, 33, 34, 35, 36, 37,
};

// A negative cache means the driver has not been asked. The answer is then stored as 0 or 1 and
// stays for the rest of the run, so each property needs a cache variable of its own and a later
// change in the driver goes unnoticed.
bool cachedProperty(int& cache, CSV::SensorTypePropertyT property)
{
    if (cache < 0)
        cache = dunv()->HasProperty(property) ? 1 : 0;
    return cache == 1;
}
} // namespace

// ---- facade state -----------------------------------------------------------

short getEventWaitMask(unsigned short& mask)
{
    mask = s_eventWaitMask;
    return 0;
}

// Replaces the whole mask instead of adding bits. devWaitOnEvent reads it before it enters the
// driver, so a change counts from the next wait on.
void setEventWaitMask(unsigned short mask)
{
    s_eventWaitMask = mask;
}

short getCurrentDialogId()
{
    return s_currentDialogId;
}

void setCurrentDialogId(short id)
{
    s_currentDialogId = id;
}

int getMeasureMode()
{
    return s_measureMode;
}

// Chooses by s_measureMode, which therefore has to be set before the call. Programs 1 and 14 run
// the icon, 0, 3, 4, 5 and 11 stop it, and other values, -1 among them, leave it as it is.
void startMeasAnimation()
{
    // Created on first use; an animation already in the slot is used as it is.
    StatusIconAnimationIC* animation = StatusIconAnimationIC::instance();
    if (animation == nullptr)
    {
        animation = StatusIconAnimationC::getInstance();
        // Puts the new object into the shared slot, which is where stopMeasAnimation and
        // queryMeasAnimation look for it.
        StatusIconAnimationIC::install(animation);
    }
    switch (s_measureMode)
    {
    case 0:
    case 3:
    case 4:
    case 5:
    case 11:
        animation->stop();
        break;
    case 1:
    case 14:
        // devMeasDist followed by devWaitOnDist comes through here twice for one measurement; the
        // test keeps a running animation from being started again.
        if (!animation->isRunning())
            animation->start();
        break;
    default:
        break;
    }
}

// Settles the icon after a driver call, using the same program groups as startMeasAnimation. The
// second parameter, the driver's return code, has no influence on the outcome.
void stopMeasAnimation(bool stop, short)
{
    StatusIconAnimationIC* animation = StatusIconAnimationIC::instance();
    // Nothing is created here: without an animation in the slot there is nothing to stop.
    if (animation == nullptr)
        return;
    switch (s_measureMode)
    {
    case 0:
    case 3:
    case 4:
    case 5:
    case 11:
        animation->stop();
        break;
    case 1:
    case 14:
    {
        // Tracking goes on after a stop only in the EDM modes that keep measuring.
        bool keepRunning = true;
        if (stop)
        {
            // Starts at 0, which is neither 5 nor 9, so the icon stops if the status call returns
            // without writing a value.
            short edmMode = 0;
            dunv()->getStatus(DEVFACADE_STATUS_EDM_MODE, edmMode);
            keepRunning = edmMode == 5 || edmMode == 9;
        }
        // With stop set and EDM mode 9 the icon goes on, or is started if it stood still; with EDM
        // mode 0 it stops. Without stop it runs in either case.
        if (!keepRunning)
            animation->stop();
        else if (!animation->isRunning())
            animation->start();
        break;
    }
    default:
        break;
    }
}

// Also false when no animation has been put into the slot yet.
bool queryMeasAnimation()
{
    StatusIconAnimationIC* animation = StatusIconAnimationIC::instance();
    return animation != nullptr && animation->isRunning();
}

void deleteMeasAnimation()
{
    // One installed by someone else is theirs to delete; it is only stopped.
    if (StatusIconAnimationIC* animation = StatusIconAnimationIC::instance())
        animation->stop();
    // Comes after the stop because the slot may hold this very instance, which must not be used
    // once it is deleted.
    StatusIconAnimationC::deleteInstance();
}

// ---- with behaviour of their own ---------------------------------------------

int32_t devGetDisplayResolution(int32_t& width, int32_t& height)
{
    width = 320;
    height = 240;
    // The return value is the number of pixels, 320 * 240 = 76800, and not a status code; it has
    // to change together with the two sizes.
    return 76800;
}

short devBeepAlarm()
{
    // The error beep is user-relevant: it ends the screen saver first.
    if (ScreenSaverCtrlIC* saver = ScreenSaverCtrlIC::instance())
        saver->onUserActivity(false);
    return dunv()->BeepAlarm();
}

short devWaitOnEvent(long timeoutMs, bool ready[8])
{
    // Out flag i and its bit of the mask, in the interface's flag order.
    static const unsigned short BITS[8] = {WAIT_BIT_KEY,     WAIT_BIT_TOUCH,   WAIT_BIT_LINE,
                                           WAIT_BIT_COMMAND, WAIT_BIT_POOL,    WAIT_BIT_MESSAGE,
                                           WAIT_BIT_MEASUREMENT, WAIT_BIT_TIMER};
    // The flags work in both directions: they tell the driver which events to look for and come
    // back with what it found.
    short flags[8];
    for (int i = 0; i < 8; ++i)
        flags[i] = (s_eventWaitMask & BITS[i]) != 0 ? ASKED : NOT_ASKED;
    const short rc = dunv()->WaitOnEvent(timeoutMs, false, flags[0], flags[1], flags[2], flags[3], flags[4],
                                         flags[5], flags[6], flags[7]);
    // Both conditions are needed: after a failed or timed-out wait every entry is false, whatever
    // the flags hold. If only the key bit is in the mask, flags[0] alone starts as ASKED, and
    // ready[0] becomes true when the call returns 0 and has set that flag to 0.
    for (int i = 0; i < 8; ++i)
        ready[i] = rc == 0 && flags[i] == 0;
    return rc;
}

// Only tells whether the key is one of 14, 18 and 31 to 34. The on/off argument is ignored and the
// driver is not called.
short devSwitchKeyLongPressed(bool, unsigned short appKey)
{
    if (appKey == 14 || appKey == 18 || (appKey >= 31 && appKey <= 34))
        return 0;
    return DEV_RC_INVALID;
}

// Narrower than devSwitchKeyLongPressed: keys 14 and 18 are accepted there but get DEV_RC_INVALID
// here.
short devSwitchKeyRepeat(bool on, unsigned short appKey)
{
    // Softkeys 31 to 34 are the instrument's function keys 14 to 17.
    if (appKey < 31 || appKey > 34)
        return DEV_RC_INVALID;
    return dunv()->SwitchKeyRepeat(on, static_cast<unsigned short>(appKey - 17));
}

short devGetTouch(long timeoutMs, DevPointT& point)
{
    unsigned short x = 0, y = 0;
    const short rc = dunv()->GetTouch(timeoutMs, x, y);
    // The point is written on success only, so after any other code the caller still has its old
    // coordinates.
    if (rc == 0)
    {
        point.x = x;
        point.y = y;
    }
    return rc;
}

short devGetMirtMsg(int& appCode)
{
    // Set first so that each early return leaves 0, a code that no valid device message maps to.
    appCode = 0;
    EVENT_TYPE code = EVENT_NONE;
    const short rc = dunv()->GetMirtMsg(code);
    if (rc != 0)
        return rc;
    // For the program watching the traces (the starter's script waits on it).
    plat::debugNote("app/framework/DevFacade.cpp", "device message %d taken", static_cast<int>(code));
    // Keeps the index inside the 38 entries of MESSAGE_MAP. A code outside 1 to 37 has already
    // been fetched from the driver at this point and is reported as if no message had been there.
    if (code < 1 || code > 37)
        return DEV_RC_NOTHING_PENDING;
    // Codes 8 and 9 change places, 17 to 28 move up by one (17 becomes 18) and 29 becomes 17; the
    // rest keep their number. No two device codes share an application code.
    appCode = MESSAGE_MAP[code];
    return 0;
}

short devNotifyMirtEventProcessed()
{
    return dunv()->notifyMirtEventProcessed();
}

// Asks the driver the first time only, whereas devHasProperty asks on each call.
bool devHasColourDisplay()
{
    return cachedProperty(s_colourDisplay, CSV::PROPERTY_COLOUR_DISPLAY);
}

bool devHasTouchScreen()
{
    return cachedProperty(s_touchScreen, CSV::PROPERTY_TOUCH_SCREEN);
}

short devMeasDist(TMC_MEASURE_PRG program, bool stop)
{
    // Has to come before startMeasAnimation, which picks its action from this value.
    s_measureMode = program;
    startMeasAnimation();
    const short rc = dunv()->measDist(program, stop);
    // Runs before the mode is cleared below; with -1 it would match no program and leave the icon
    // moving.
    stopMeasAnimation(stop, rc);
    // Without stop the mode is kept, because the measurement may still be waited for with
    // devWaitOnDist.
    if (stop)
        s_measureMode = -1;
    return rc;
}

// Finishes what devMeasDist began and relies on the mode it left behind. If that is -1, both
// animation calls leave the icon alone and only the wait takes place.
short devWaitOnDist(long ms)
{
    startMeasAnimation();
    const short rc = dunv()->waitOnDist(ms);
    stopMeasAnimation(true, rc);
    // Cleared whatever the wait returned, so a timeout also ends the measurement as far as the
    // facade is concerned.
    s_measureMode = -1;
    return rc;
}

short devSendKXRCommand(std::string text, int32_t type, int32_t ms)
{
    // The type must fit into one byte, as 257 would arrive as 1, and ms must not be negative, as
    // it would turn into a very long time.
    return dunv()->SendKXRCommand(text, static_cast<unsigned char>(type), static_cast<unsigned long>(ms));
}

// ---- constant answers, no call ----------------------------------------------

short devClearDisplay() { return 0; }
short devScreenSaver() { return 0; }
// Column and row count character cells from 0, not pixels: column 2, row 3 starts at x = 18, y =
// 48. Upper limits are not tested; a display of 320 by 240 holds 35 whole columns and 15 rows.
short devWriteDisplayText(int column, int row, const char* text)
{
    if (text == nullptr || column < 0 || row < 0)
        return DEV_RC_INVALID;
    DisplayContextC* dc = DisplayContextC::getInstance();
    // Held until the function returns, so drawing, restoring the colours and the flush happen
    // under one lock.
    DisplayLockC lock;
    FixStringT line;
    line.assignNarrow(text);
    // The setters hand back the previous values, which are kept here so that the context can be
    // restored after drawing.
    const DisplayColoursT colours = dc->setColours(DisplayColoursT());
    const std::int32_t selector = dc->setColour(0);
    dc->drawText(PointT(column * TEXT_CELL.width, row * TEXT_CELL.height), line, TEXT_CELL);
    // Restored in reverse order of setting, so that the next user of the shared context finds the
    // colours it had before.
    dc->setColour(selector);
    dc->setColours(colours);
    dc->flush();
    return 0;
}
short devMainParser() { return 0; }
short devGetInstAccuracy() { return 0; }
short devSignalStop() { return 0; }
short devSystemStub() { return 0; }
short devDbgLogWrite() { return 0; }
short devDbgLogWriteNum() { return 0; }
short devDbgLogPrintfNum() { return 0; }
short devLogStub() { return 0; }
short devGetEfiSwVersion() { return 0; }
short devGetFreeFlashFileSystemStorage() { return 0; }
// The one function in this section that calls the driver, so its return code is a real result.
short devFormatUsbStick() { return dunv()->FormatUsbStick(); }
short devMountFlashFileSystem() { return 0; }
short devMountUsbStick() { return 0; }
short devDismountFlashFileSystem() { return 0; }
short devDismountUsbStick() { return 0; }
short devDefragFlashFileSystem() { return 0; }
short devDefragUsbStick() { return 0; }
short devScandiskFlashFileSystem() { return 0; }
short devScandiskUsbStick() { return 0; }
short devEnableUsbStick() { return 0; }
short devDisableUsbStick() { return 0; }
short devEnableUsbDevicePort() { return 0; }
short devDisableUsbDevicePort() { return 0; }
short devForcePowerOff() { return 0; }
short devIsFfsFormatedFreshly() { return 0; }
short devImportCaldata() { return 0; }
short devExportCaldata() { return 0; }
short devImportConfig() { return 0; }
short devGetQelmCalDataStream() { return 0; }
short devSetQelmCalDataStream() { return 0; }
short devClearQelmCalDataStream() { return 0; }
// This and the next three answer 1 where the constants above are 0; folding them into one common
// answer would change what callers get.
short devIsUploadInProgress() { return 1; }
short devIsRestartRequired() { return 1; }
short devValidFileType() { return 1; }
short devIsAscii() { return 1; }

// ---- forwarded unchanged ----------------------------------------------------

short devWriteDisplayAlt(int, const char* frame)
{
    // The first argument is dropped, which makes the call equal to devWriteDisplay.
    return dunv()->WriteDisplay(frame);
}

short devDbgLogPrintf(const char* category, const char* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The code is held in a variable because va_end has to run after the driver has read the
    // arguments and before the return.
    const short rc = dunv()->DbgLogPrintf(category, source, format, args);
    va_end(args);
    return rc;
}

// For callers that already hold a va_list. The va_end stays with them, and they must not read on
// from the list after this call.
short devDbgLogPrintfV(const char* category, const char* source, const char* format, va_list args)
{
    return dunv()->DbgLogPrintf(category, source, format, args);
}

short devWriteDisplay(const char* frame)
{
    return dunv()->WriteDisplay(frame);
}

void devHideWindow()
{
    dunv()->HideWindow();
}

short devGetMirtTime(char& hour, char& minute, char& second)
{
    return dunv()->GetMirtTime(hour, minute, second);
}

// Like the other beeps below, this leaves the screen saver alone; only devBeepAlarm ends it.
short devBeepShort()
{
    return dunv()->BeepShort();
}

short devBeepLong()
{
    return dunv()->BeepLong();
}

short devBeepNormal()
{
    return dunv()->BeepNormal();
}

short devStartVarBeep(short intensity)
{
    return dunv()->StartVarBeep(intensity);
}

short devStopVarBeep()
{
    return dunv()->StopVarBeep();
}

short devGetVarBeepIntens(short& intensity)
{
    return dunv()->GetVarBeepIntens(intensity);
}

short devSetVarBeepIntens(short intensity)
{
    return dunv()->SetVarBeepIntens(intensity);
}

short devGetStakeoutBeepStatus(bool& on)
{
    return dunv()->GetStakeoutBeepStatus(on);
}

short devSetStakeoutBeepStatus(bool on)
{
    return dunv()->SetStakeoutBeepStatus(on);
}

short devStartTouchCalibration()
{
    return dunv()->StartTouchCalibration();
}

short devSetEventTimer(long ms, bool periodic, char& id)
{
    return dunv()->SetEventTimer(ms, periodic, id);
}

short devGetEventTimer(char& id)
{
    return dunv()->GetEventTimer(id);
}

short devResetEventTimer(char id)
{
    return dunv()->ResetEventTimer(id);
}

short devWait(long ms)
{
    return dunv()->wait(ms);
}

short devGetPoolMessage(SPL_POOL_SELECT& pool, unsigned short& entry)
{
    return dunv()->getPoolMessage(pool, entry);
}

void devSendAKeyEvent(unsigned short code)
{
    // Counted before sending, so code that runs during the send already sees the new number.
    ++s_ownKeysSent;
    dunv()->SendAKeyEvent(code);
}

std::uint64_t devOwnKeysSent()
{
    return s_ownKeysSent;
}

void devEnableStatusLockOverwrite()
{
    dunv()->enableStatusLockOverwrite();
}

void devDisableStatusLockOverwrite()
{
    dunv()->disableStatusLockOverwrite();
}

short devGetStatus(unsigned short id, short& value)
{
    return dunv()->getStatus(id, value);
}

short devGetStatusOr(unsigned short id, short fallback)
{
    short value = fallback;
    // The fallback is returned on failure even if the driver has written something to value. A
    // caller cannot tell a failure from a status that happens to equal the fallback.
    return devGetStatus(id, value) == 0 ? value : fallback;
}

short devSetStatus(unsigned short id, short value)
{
    return dunv()->setStatus(id, value);
}

short devGetStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable, bool& fixed)
{
    return dunv()->getStatusInfo(id, maximum, readable, writable, fixed);
}

short devGetSysValue(unsigned short id, VALUE_RELATION relation, double& display, double& system)
{
    return dunv()->getSysValue(id, relation, display, system);
}

double devGetSysValueOr(unsigned short id, double fallback)
{
    double display = 0.0;
    double value = fallback;
    // Returns the system value; the display value is fetched only because the call demands a place
    // for it.
    return devGetSysValue(id, VALUE_CURRENT, display, value) == 0 ? value : fallback;
}

short devSetSysValue(unsigned short id, double value, bool convert)
{
    return dunv()->setSysValue(id, value, convert);
}

short devGetSysInfo(unsigned short id, SPL_UNIT& unit, bool& measured, bool& readable, bool& writable,
                    char& precision)
{
    return dunv()->getSysInfo(id, unit, measured, readable, writable, precision);
}

// No buffer size is passed on, so the caller must provide room for the longest text the driver can
// deliver.
short facade_detail::getSysAscii(unsigned short id, char* text)
{
    return dunv()->getSysAscii(id, text);
}

short devSetSysAscii(unsigned short id, const char* text)
{
    return dunv()->setSysAscii(id, text);
}

short devSaveSysValues()
{
    return dunv()->saveSysValues();
}

void devBackUpPools()
{
    dunv()->BackUpPools();
}

// The text comes back as a pointer set by the driver, not as a copy in a buffer of the caller's. A
// caller that needs it for longer should copy it.
short devGetTempPoolData(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                         char& precision)
{
    return dunv()->getTempPoolData(id, text, display, system, kind, precision);
}

short devSetTempPoolData(unsigned short id, const char* text, double value, SPL_UNIT kind, char precision,
                         bool fromDisplay)
{
    return dunv()->setTempPoolData(id, text, value, kind, precision, fromDisplay);
}

short devCleanTempPool()
{
    return dunv()->cleanTempPool();
}

short devMeasAngle()
{
    return dunv()->measAngle();
}

short devMeasIncl(TMC_INCLINE_MODE mode, double& first, double& second)
{
    return dunv()->measIncl(mode, first, second);
}

short devOffsetDist(bool store, double a, double b, double c)
{
    return dunv()->offsetDist(store, a, b, c);
}

short devGetDeviceError(TMC_SENSOR_DEVICE device, unsigned short& code)
{
    return dunv()->getDeviceError(device, code);
}

short devEdmPing(short& answer)
{
    return dunv()->edmPing(answer);
}

short devGetUserPrismCorr(TMC_AIM_TYPE aim, double& correction)
{
    return dunv()->getUserPrismCorr(aim, correction);
}

short devSetUserPrismCorr(TMC_AIM_TYPE aim, double correction)
{
    return dunv()->setUserPrismCorr(aim, correction);
}

// Answers a bool and not a return code, so the test against 0 used with the short functions does
// not carry over.
bool devGetEDMType(short& type)
{
    return dunv()->GetEDMType(type);
}

short devGetEdmVersionInf()
{
    return dunv()->GetEdmVersionInf();
}

short devSetAdjustElectricBubbleModeDunv(bool on)
{
    return dunv()->SetAdjustElectricBubbleModeDunv(on);
}

short devSetExpInternal(bool on)
{
    return dunv()->SetExpInternal(on);
}

short devConvertMmiToSystem(unsigned short id, double value, SPL_UNIT kind, double& out)
{
    return dunv()->convertMmiToSystem(id, value, kind, out);
}

short devConvertSystemToMmi(unsigned short id, double value, SPL_UNIT kind, double& out, bool flag)
{
    return dunv()->convertSystemToMmi(id, value, kind, out, flag);
}

short devConvertSystemToUnit(unsigned short id, double value, SPL_UNIT kind, short unit, double& out)
{
    return dunv()->convertSystemToUnit(id, value, kind, unit, out);
}

// Has no id, unlike the three conversions above: kind and unit alone describe the value.
short devConvertUnitToSystem(double value, SPL_UNIT kind, short unit, double& out)
{
    return dunv()->convertUnitToSystem(value, kind, unit, out);
}

short devConvertHgt2Press(double height, double& pressure)
{
    return dunv()->convertHgt2Press(height, pressure);
}

short devConvertPress2Hgt(double pressure, double& height)
{
    return dunv()->convertPress2Hgt(pressure, height);
}

short devConvertDryRel2Wet(double dry, double relative, double& wet)
{
    return dunv()->convertDryRel2Wet(dry, relative, wet);
}

// Wet comes first here, while devConvertDryRel2Wet starts with dry. All of them are doubles, so a
// mix-up compiles without complaint.
short devConvertWetDry2Rel(double wet, double dry, double& relative)
{
    return dunv()->convertWetDry2Rel(wet, dry, relative);
}

short devAtmCorr(bool store, double a, double b, double c, double& ppm)
{
    return dunv()->atmCorr(store, a, b, c, ppm);
}

short devGeomReduction(bool store, double a, double b, double& ppm)
{
    return dunv()->geomReduction(store, a, b, ppm);
}

short devGeomProjection(bool store, double a, double b, double c, double& ppm)
{
    return dunv()->geomProjection(store, a, b, c, ppm);
}

short devRefractiveCorr(bool store, double a, double coefficient, unsigned short n, double& out)
{
    return dunv()->refractiveCorr(store, a, coefficient, n, out);
}

short facade_detail::gsiWordToSystem(const char* word, unsigned short& index, char* data, double& value,
                                      SPL_UNIT& unit)
{
    return dunv()->GSIWordToSystem(word, index, data, value, unit);
}

// The template is not const, so pass a writable buffer and not a string literal.
short devScanPrintFormat(char* formatTemplate, unsigned short size, char* line)
{
    return dunv()->scanPrintFormat(formatTemplate, size, line);
}

short devPrintFormat(char* text)
{
    return dunv()->printFormat(text);
}

unsigned long devGsiCutWordCount()
{
    return dunv()->getGsiCutWordCount();
}

short devPrintDefinedFormat(char* text)
{
    return dunv()->printDefinedFormat(text);
}

short devSavePointSets(bool faceOne, short set, long& timeOut)
{
    return dunv()->savePointSets(faceOne, set, timeOut);
}

short devGetPointSets(bool faceOne, short set, double& hz, double& v)
{
    return dunv()->getPointSets(faceOne, set, hz, v);
}

// Both values go by reference whatever store says, so the caller needs variables and must expect
// them to change.
short devHzCollimationSets(bool store, double& a, double& b)
{
    return dunv()->hzCollimationSets(store, a, b);
}

short devTiltAxisSets(bool store, double& a, double& b)
{
    return dunv()->tiltAxisSets(store, a, b);
}

short devVerticalIndexSets(bool store, double& a, double& b)
{
    return dunv()->verticalIndexSets(store, a, b);
}

short devInclineIndexSets(bool store, double& a, double& b, double& c, double& d)
{
    return dunv()->inclineIndexSets(store, a, b, c, d);
}

short devReceiveRS232Message(char* buffer, unsigned short size)
{
    return dunv()->receiveRS232Message(buffer, size);
}

short devReceiveRS232Line(char* buffer, unsigned short size, bool& wired)
{
    return dunv()->receiveRS232Line(buffer, size, wired);
}

void devHoldSerialLink(bool hold)
{
    dunv()->holdSerialLink(hold);
}

// The facade does not record that a transfer is open; pairing this with devLeaveSerialTransfer on
// every path is up to the caller.
void devEnterSerialTransfer()
{
    dunv()->enterSerialTransfer();
}

void devLeaveSerialTransfer()
{
    dunv()->leaveSerialTransfer();
}

short devSendRS232Message(const char* text)
{
    return dunv()->sendRS232Message(text);
}

short devSendMessage(const char* text)
{
    return dunv()->sendMessage(text);
}

short devUseCableChannel()
{
    return dunv()->useCableChannel();
}

bool devHasProperty(CSV::SensorTypePropertyT property)
{
    return dunv()->HasProperty(property);
}

short devUploadFromFile(const char* file, CMN::DeviceType device, bool flag)
{
    return dunv()->uploadFromFile(file, device, flag);
}

short devGetHeaderData(char* file, LDR::LogObjHdrT& header, std::vector<LDR::CommonPhyHdrT>& list)
{
    return dunv()->getHeaderData(file, header, list);
}

// This and the other path functions pass on the driver's own pointer without copying the text, so
// the caller does not own it.
const char16_t* devGetRootPath()
{
    return dunv()->getRootPath();
}

const char16_t* devGetInternalMemoryPath()
{
    return dunv()->getInternalMemoryPath();
}

const char16_t* devGetRemovableMemoryPath()
{
    return dunv()->getRemovableMemoryPath();
}

const char16_t* devGetRamDiskPath()
{
    return dunv()->getRamDiskPath();
}

const char16_t* devGetWorkingPath()
{
    return dunv()->getWorkingPath();
}

void devSetWorkingPath(const char16_t* path)
{
    dunv()->setWorkingPath(path);
}

const char16_t* devGetSystemPath()
{
    return dunv()->getSystemPath();
}

const char16_t* devGetLanguagePath()
{
    return dunv()->getLanguagePath();
}

const char16_t* devGetFormatsFilePath()
{
    return dunv()->getFormatsFilePath();
}

const char16_t* devGetDatabasePath()
{
    return dunv()->getDatabasePath();
}

const char16_t* devGetKeyFilePath()
{
    return dunv()->getKeyFilePath();
}

const char16_t* devGetApplDataPath()
{
    return dunv()->getApplDataPath();
}

const char16_t* devGetDbgPath()
{
    return dunv()->getDbgPath();
}

void devMakeDirStructure()
{
    dunv()->makeDirStructure();
}

short devMakeDir(const char16_t* folder)
{
    return dunv()->makeDir(folder);
}

const char16_t* devGetBitmapPath()
{
    return dunv()->getBitmapPath();
}

const char16_t* devGetWindowsPath()
{
    return dunv()->getWindowsPath();
}

short devDeleteFile(const char16_t* path, bool clearAttributes)
{
    return dunv()->deleteFile(path, clearAttributes);
}

short devRemoveDirectory(const char16_t* folder, bool keepFolder)
{
    return dunv()->removeDirectory(folder, keepFolder);
}

short devFileExist(const char16_t* folder, const char16_t* name)
{
    return dunv()->fileExist(folder, name);
}

short devHasExtMemFolder()
{
    return dunv()->hasExtMemFolder();
}

short devFileExistExInf(const char16_t* path)
{
    return dunv()->fileExistExInf(path);
}

short devCopyFile(const char16_t* from, const char16_t* to, bool overwrite)
{
    return dunv()->copyFile(from, to, overwrite);
}

short devFileSize(const char16_t* path, long* size)
{
    return dunv()->fileSize(path, size);
}

short devGetFreeUsbStickStorage(unsigned long& bytes)
{
    return dunv()->GetFreeUsbStickStorage(bytes);
}

short devFormatFlashFileSystem()
{
    return dunv()->FormatFlashFileSystem();
}

short devReduceRamDisk()
{
    return dunv()->ReduceRamDisk();
}

short devSignalReset()
{
    return dunv()->SignalReset();
}

short devSignalRestart()
{
    // A static member, as in devSetApplicationStatus below: no instance is fetched for these two,
    // unlike for devSignalReset.
    return CDunvInterface::SignalRestart();
}

short devSetApplicationStatus(bool on)
{
    return CDunvInterface::SetApplicationStatus(on);
}

short devIsAbnormalShutdown(bool& abnormal, unsigned long& count)
{
    return dunv()->IsAbnormalShutdown(abnormal, count);
}

bool devTakeSettingsResetNote()
{
    return dunv()->TakeSettingsResetNote();
}

bool devTakeSettingsLostChangeNote()
{
    return dunv()->TakeSettingsLostChangeNote();
}

// Passes the size of the buffer along, which getSysAscii and getSystemLanguage do not.
short facade_detail::getLastAbnormalShutdownTime(unsigned long& count, char* text, std::size_t textSize)
{
    return dunv()->getLastAbnormalShutdownTime(count, text, textSize);
}

short devIsSystemTimeValid(bool& valid)
{
    return dunv()->IsSystemTimeValid(valid);
}

short facade_detail::getSystemLanguage(char* buffer)
{
    return dunv()->GetSystemLanguage(buffer);
}

short devSetSystemLanguage(char* name)
{
    return dunv()->SetSystemLanguage(name);
}

short devSetSignalActivity(bool on)
{
    return dunv()->SetSignalActivity(on);
}

bool devPowerOffInf()
{
    return dunv()->PowerOffInf();
}

short devNotAutoShutDown()
{
    return dunv()->notAutoShutDown();
}

short devCleanPowerInfo()
{
    return dunv()->cleanPowerInfo();
}

bool facade_detail::getLanguageType(char* out, char unused)
{
    return dunv()->getLanguageType(out, unused);
}

short devGetFwVersion(FwVersionT& version)
{
    return dunv()->GetFwVersion(version);
}

// The parameter is a reference to an array of exactly FW_COMPONENT_COUNT entries, so an array of
// another length does not compile.
short devIsFirmwareOk(bool (&fits)[FW_COMPONENT_COUNT])
{
    return dunv()->IsFirmwareOk(fits);
}

short devGetQelmVersion(FwVersionT& version)
{
    return dunv()->GetQelmVersion(version);
}

short devGetMirtVersion(FwVersionT& version)
{
    return dunv()->GetMirtVersion(version);
}

short devGetFirstBootVersion(FwVersionT& version)
{
    return dunv()->GetFirstBootVersion(version);
}

short devGetEBootVersion(FwVersionT& version)
{
    return dunv()->GetEBootVersion(version);
}

short devGetSMMVersion(FwVersionT& version)
{
    return dunv()->GetSMMVersion(version);
}

short devGetKbdSwVersion(char keyboard, FwVersionT& version)
{
    return dunv()->GetKbdSwVersion(keyboard, version);
}

// The target comes first here, but second in devWCharToAscii.
bool devAsciiToWChar(char16_t* to, const char* from, unsigned short n)
{
    return dunv()->AsciiToWChar(to, from, n);
}

bool devWCharToAscii(const char16_t* from, char* to, unsigned short n)
{
    return dunv()->WCharToAscii(from, to, n);
}

const char16_t* devModifyStringLen(const char16_t* text, unsigned short n, bool flag)
{
    return dunv()->ModifyStringLen(text, n, flag);
}

bool devDbgIsFlagSet(unsigned long flag)
{
    return dunv()->DbgIsFlagSet(flag);
}

// The Bluetooth calls from here to devBTMasterConnectPeripheral answer a bool, while the WIFI and
// BTEsp calls further down return a short code, so their results need different tests.
bool devBTCommConnectedInf()
{
    return dunv()->BTCommConnectedInf();
}

bool devBTCommStartInf()
{
    return dunv()->BTCommStartInf();
}

bool devBTCommStopInf()
{
    return dunv()->BTCommStopInf();
}

bool devCheckBlueToothSettingOpenInf()
{
    return dunv()->CheckBlueToothSettingOpenInf();
}

bool devBTSetPin(const char* pin)
{
    return dunv()->BTSetPin(pin);
}

bool devBTMasterStartInf()
{
    return dunv()->BTMasterStartInf();
}

bool devBTMasterStopInf()
{
    return dunv()->BTMasterStopInf();
}

bool devBTMasterSearchPeripheral(char* names, unsigned char* count)
{
    return dunv()->BTMasterSearchPeripheral(names, count);
}

bool devBTMasterConnectPeripheral(char* address)
{
    return dunv()->BTMasterConnectPeripheral(address);
}

bool devWaitKXRCommand(unsigned long ms)
{
    return dunv()->WaitKXRCommand(ms);
}

short devStartWIFI()
{
    return dunv()->startWIFI();
}

short devStopWIFI()
{
    return dunv()->stopWIFI();
}

// The list goes out without a size, so its room must suit whatever number of entries the driver
// can report in count.
short devSearchWIFI(char* list, unsigned char& count)
{
    return dunv()->searchWIFI(list, count);
}

short devConnectWIFI(char* ssid, char* password, char* third)
{
    return dunv()->connectWIFI(ssid, password, third);
}

short devStartBTEsp()
{
    return dunv()->startBTEsp();
}

short devStopBTEsp()
{
    return dunv()->stopBTEsp();
}

short devSetWIFISSID(char* ssid)
{
    return dunv()->setWIFISSID(ssid);
}

short facade_detail::getWifiSsid(char* buffer)
{
    return dunv()->getWIFISSID(buffer);
}

short devCheckSSID(char* ssid, char* password)
{
    return dunv()->checkSSID(ssid, password);
}

// Does not run devCheckSSID first; a caller that wants the pair checked before it is saved has to
// make both calls.
short devSaveSSID(char* ssid, char* password)
{
    return dunv()->saveSSID(ssid, password);
}
