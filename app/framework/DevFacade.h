#pragma once
#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>
#include "devices/interface/DunvTypes.h"

namespace LDR
{
struct LogObjHdrT;
struct CommonPhyHdrT;
} // namespace LDR

// The application library's only way to the device services: one function
// per operation of CDunvInterface, answering its result code, plus the few
// things the application adds (event wait mask, message code translation,
// measuring animation, cached device properties, current dialog id).
// Called on the application thread.

// Texts the device services write into a buffer the caller provides, sized
// from what each callee writes (it writes that many bytes whatever the text
// holds). The operations below take the caller's array itself, so a buffer
// smaller than the callee's contract does not compile.
constexpr std::size_t DEV_SYS_TEXT_SIZE = 18;         // devGetSysAscii: 17 bytes, the caller's zero after them
constexpr std::size_t DEV_GSI_DATA_SIZE = 18;         // devGSIWordToSystem: up to 17 bytes and a zero
constexpr std::size_t DEV_SHUTDOWN_TIME_SIZE = 36;    // devGetLastAbnormalShutdownTime: six numbers of 5 digits
constexpr std::size_t DEV_SYSTEM_LANGUAGE_SIZE = 261; // devGetSystemLanguage: 261 bytes copied
constexpr std::size_t DEV_LANGUAGE_TYPE_SIZE = 8;     // devGetLanguageType: 7 bytes, the caller's zero after them
constexpr std::size_t DEV_SSID_SIZE = 50;             // devGetWIFISSID: the stored name and its zero

namespace facade_detail
{
short getSysAscii(unsigned short id, char* text);
short gsiWordToSystem(const char* word, unsigned short& index, char* data, double& value, SPL_UNIT& unit);
short getLastAbnormalShutdownTime(unsigned long& count, char* text, std::size_t textSize);
short getSystemLanguage(char* buffer);
bool getLanguageType(char* out, char unused);
short getWifiSsid(char* buffer);
} // namespace facade_detail

// Bits of the event wait mask, one per event source of devWaitOnEvent.
enum EventWaitBitT : unsigned short
{
    WAIT_BIT_KEY = 1u << 0,
    WAIT_BIT_LINE = 1u << 1,
    WAIT_BIT_COMMAND = 1u << 2,
    WAIT_BIT_POOL = 1u << 3,
    WAIT_BIT_MESSAGE = 1u << 4,
    WAIT_BIT_MEASUREMENT = 1u << 5,
    WAIT_BIT_TIMER = 1u << 6,
    WAIT_BIT_TOUCH = 1u << 7,
    WAIT_MASK_ALL = 255,
};

struct DevPointT
{
    int32_t x;
    int32_t y;
};

// ---- facade state -----------------------------------------------------------
short getEventWaitMask(unsigned short& mask);
void setEventWaitMask(unsigned short mask);
short getCurrentDialogId();
void setCurrentDialogId(short id);
int getMeasureMode();
void startMeasAnimation();
void stopMeasAnimation(bool stop, short result);
bool queryMeasAnimation();
void deleteMeasAnimation();

// ---- with behaviour of their own ---------------------------------------------
int32_t devGetDisplayResolution(int32_t& width, int32_t& height);
short devBeepAlarm();
// ready[0..7]: key, touch, serial line, serial command, pool change, message,
// measurement, timer.
short devWaitOnEvent(long timeoutMs, bool ready[8]);
short devSwitchKeyLongPressed(bool on, unsigned short appKey);
short devSwitchKeyRepeat(bool on, unsigned short appKey);
short devGetTouch(long timeoutMs, DevPointT& point);
short devGetMirtMsg(int& appCode);
short devNotifyMirtEventProcessed();
bool devHasColourDisplay();
bool devHasTouchScreen();
short devMeasDist(TMC_MEASURE_PRG program, bool stop);
short devWaitOnDist(long ms);
short devSendKXRCommand(std::string text, int32_t type, int32_t ms);

// Draws one line of 8-bit text in the built-in font's 9 x 16 cells at the
// character position (column, row), black on white, and shows the frame:
// the messages of a start without any usable language file.
short devWriteDisplayText(int column, int row, const char* text);

// ---- constant answers, no call ----------------------------------------------
short devClearDisplay();
short devScreenSaver();
short devMainParser();
short devGetInstAccuracy();
short devSignalStop();
short devSystemStub();
short devDbgLogWrite();
short devDbgLogWriteNum();
short devDbgLogPrintfNum();
short devLogStub();
short devGetEfiSwVersion();
short devGetFreeFlashFileSystemStorage();
short devFormatUsbStick();
short devMountFlashFileSystem();
short devMountUsbStick();
short devDismountFlashFileSystem();
short devDismountUsbStick();
short devDefragFlashFileSystem();
short devDefragUsbStick();
short devScandiskFlashFileSystem();
short devScandiskUsbStick();
short devEnableUsbStick();
short devDisableUsbStick();
short devEnableUsbDevicePort();
short devDisableUsbDevicePort();
short devForcePowerOff();
short devIsFfsFormatedFreshly();
short devImportCaldata();
short devExportCaldata();
short devImportConfig();
short devGetQelmCalDataStream();
short devSetQelmCalDataStream();
short devClearQelmCalDataStream();
short devIsUploadInProgress();
short devIsRestartRequired();
short devValidFileType();
short devIsAscii();

// ---- forwarded unchanged ----------------------------------------------------
short devWriteDisplay(const char* frame);
short devWriteDisplayAlt(int ignored, const char* frame);
void devHideWindow();
short devGetMirtTime(char& hour, char& minute, char& second);
short devBeepShort();
short devBeepLong();
short devBeepNormal();
short devStartVarBeep(short intensity);
short devStopVarBeep();
short devGetVarBeepIntens(short& intensity);
short devSetVarBeepIntens(short intensity);
short devGetStakeoutBeepStatus(bool& on);
short devSetStakeoutBeepStatus(bool on);
short devStartTouchCalibration();
short devSetEventTimer(long ms, bool periodic, char& id);
short devGetEventTimer(char& id);
short devResetEventTimer(char id);
short devWait(long ms);
short devGetPoolMessage(SPL_POOL_SELECT& pool, unsigned short& entry);
void devSendAKeyEvent(unsigned short code);
// How many keys devSendAKeyEvent has sent (application thread): the event
// source tells them from the keys of the host.
std::uint64_t devOwnKeysSent();
void devEnableStatusLockOverwrite();
void devDisableStatusLockOverwrite();
short devGetStatus(unsigned short id, short& value);
// The status, or the fallback when it cannot be read.
short devGetStatusOr(unsigned short id, short fallback);
short devSetStatus(unsigned short id, short value);
short devGetStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable, bool& fixed);
short devGetSysValue(unsigned short id, VALUE_RELATION relation, double& display, double& system);
// The current system value in system units, or the fallback when it cannot be read.
double devGetSysValueOr(unsigned short id, double fallback);
short devSetSysValue(unsigned short id, double value, bool convert);
short devGetSysInfo(unsigned short id, SPL_UNIT& unit, bool& measured, bool& readable, bool& writable,
                    char& precision);
template <std::size_t N>
short devGetSysAscii(unsigned short id, char (&text)[N])
{
    static_assert(N >= DEV_SYS_TEXT_SIZE, "smaller than a system text");
    return facade_detail::getSysAscii(id, text);
}
short devSetSysAscii(unsigned short id, const char* text);
// The system values into their files at once (otherwise the next 10 s tick).
short devSaveSysValues();
// The statuses and system values into their files at once.
void devBackUpPools();
short devGetTempPoolData(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                         char& precision);
short devSetTempPoolData(unsigned short id, const char* text, double value, SPL_UNIT kind, char precision,
                         bool fromDisplay);
short devCleanTempPool();
short devMeasAngle();
short devMeasIncl(TMC_INCLINE_MODE mode, double& first, double& second);
short devOffsetDist(bool store, double a, double b, double c);
short devGetDeviceError(TMC_SENSOR_DEVICE device, unsigned short& code);
short devEdmPing(short& answer);
short devGetUserPrismCorr(TMC_AIM_TYPE aim, double& correction);
short devSetUserPrismCorr(TMC_AIM_TYPE aim, double correction);
bool devGetEDMType(short& type);
short devGetEdmVersionInf();
short devSetAdjustElectricBubbleModeDunv(bool on);
short devSetExpInternal(bool on);
short devConvertMmiToSystem(unsigned short id, double value, SPL_UNIT kind, double& out);
short devConvertSystemToMmi(unsigned short id, double value, SPL_UNIT kind, double& out, bool flag);
short devConvertSystemToUnit(unsigned short id, double value, SPL_UNIT kind, short unit, double& out);
short devConvertUnitToSystem(double value, SPL_UNIT kind, short unit, double& out);
short devConvertHgt2Press(double height, double& pressure);
short devConvertPress2Hgt(double pressure, double& height);
short devConvertDryRel2Wet(double dry, double relative, double& wet);
short devConvertWetDry2Rel(double wet, double dry, double& relative);
short devAtmCorr(bool store, double a, double b, double c, double& ppm);
short devGeomReduction(bool store, double a, double b, double& ppm);
short devGeomProjection(bool store, double a, double b, double c, double& ppm);
short devRefractiveCorr(bool store, double a, double coefficient, unsigned short n, double& out);
template <std::size_t N>
short devGSIWordToSystem(const char* word, unsigned short& index, char (&data)[N], double& value, SPL_UNIT& unit)
{
    static_assert(N >= DEV_GSI_DATA_SIZE, "smaller than a GSI data block");
    return facade_detail::gsiWordToSystem(word, index, data, value, unit);
}
short devScanPrintFormat(char* formatTemplate, unsigned short size, char* line);
short devPrintFormat(char* text);
// The GSI words this thread's lines have had cut to their width so far.
unsigned long devGsiCutWordCount();
short devPrintDefinedFormat(char* text);
short devSavePointSets(bool faceOne, short set, long& timeOut);
short devGetPointSets(bool faceOne, short set, double& hz, double& v);
short devHzCollimationSets(bool store, double& a, double& b);
short devTiltAxisSets(bool store, double& a, double& b);
short devVerticalIndexSets(bool store, double& a, double& b);
short devInclineIndexSets(bool store, double& a, double& b, double& c, double& d);
short devReceiveRS232Message(char* buffer, unsigned short size);
// The same with the channel's wired flag: the cable or USB.
short devReceiveRS232Line(char* buffer, unsigned short size, bool& wired);
// An exchange of several lines with the link of the line being handled
// (counted): its replies stay with that link and other links' lines wait.
void devHoldSerialLink(bool hold);
// A serial transfer dialog holds the computer's lines from its enter to its
// leave (counted): meanwhile a lone "c" line, the computer's cancel, comes
// to the application as a line instead of the remote handler's "?".
void devEnterSerialTransfer();
void devLeaveSerialTransfer();
short devSendRS232Message(const char* text);
short devSendMessage(const char* text);
// The serial cable becomes the channel the next lines are sent on (else the
// channel that received the latest line); 0, or not 0 without a cable.
short devUseCableChannel();
bool devHasProperty(CSV::SensorTypePropertyT property);
short devUploadFromFile(const char* file, CMN::DeviceType device, bool flag);
short devGetHeaderData(char* file, LDR::LogObjHdrT& header, std::vector<LDR::CommonPhyHdrT>& list);
const char16_t* devGetRootPath();
const char16_t* devGetInternalMemoryPath();
const char16_t* devGetRemovableMemoryPath();
const char16_t* devGetRamDiskPath();
const char16_t* devGetWorkingPath();
void devSetWorkingPath(const char16_t* path);
const char16_t* devGetSystemPath();
const char16_t* devGetLanguagePath();
const char16_t* devGetFormatsFilePath();
const char16_t* devGetDatabasePath();
const char16_t* devGetKeyFilePath();
const char16_t* devGetApplDataPath();
const char16_t* devGetDbgPath();
void devMakeDirStructure();
short devMakeDir(const char16_t* folder);
const char16_t* devGetBitmapPath();
const char16_t* devGetWindowsPath();
short devDeleteFile(const char16_t* path, bool clearAttributes);
short devRemoveDirectory(const char16_t* folder, bool keepFolder);
short devFileExist(const char16_t* folder, const char16_t* name);
short devHasExtMemFolder();
short devFileExistExInf(const char16_t* path);
short devFileSize(const char16_t* path, long* size);
// Copies a file inside the instrument root; overwrite replaces a target that
// exists. 0 copied.
short devCopyFile(const char16_t* from, const char16_t* to, bool overwrite);
short devGetFreeUsbStickStorage(unsigned long& bytes);
short devFormatFlashFileSystem();
short devReduceRamDisk();
short devSignalReset();
short devSignalRestart();
short devSetApplicationStatus(bool on);
short devIsAbnormalShutdown(bool& abnormal, unsigned long& count);
// Whether the settings began this start from their defaults because their
// files were damaged (kept aside); true once.
bool devTakeSettingsResetNote();
// Once after a start that found a newer settings file damaged and loaded the
// older copy.
bool devTakeSettingsLostChangeNote();
template <std::size_t N>
short devGetLastAbnormalShutdownTime(unsigned long& count, char (&text)[N])
{
    static_assert(N >= DEV_SHUTDOWN_TIME_SIZE, "smaller than the time text");
    return facade_detail::getLastAbnormalShutdownTime(count, text, N);
}
short devIsSystemTimeValid(bool& valid);
template <std::size_t N>
short devGetSystemLanguage(char (&buffer)[N])
{
    static_assert(N >= DEV_SYSTEM_LANGUAGE_SIZE, "smaller than the 261 bytes the device services copy");
    return facade_detail::getSystemLanguage(buffer);
}
short devSetSystemLanguage(char* name);
short devSetSignalActivity(bool on);
bool devPowerOffInf();
short devNotAutoShutDown();
short devCleanPowerInfo();
template <std::size_t N>
bool devGetLanguageType(char (&out)[N], char unused)
{
    static_assert(N >= DEV_LANGUAGE_TYPE_SIZE, "smaller than the language type");
    return facade_detail::getLanguageType(out, unused);
}
short devGetFwVersion(FwVersionT& version);
// One flag per firmware component, preset to true: the device services clear
// those whose version does not fit.
short devIsFirmwareOk(bool (&fits)[FW_COMPONENT_COUNT]);
short devGetQelmVersion(FwVersionT& version);
short devGetMirtVersion(FwVersionT& version);
short devGetFirstBootVersion(FwVersionT& version);
short devGetEBootVersion(FwVersionT& version);
short devGetSMMVersion(FwVersionT& version);
short devGetKbdSwVersion(char keyboard, FwVersionT& version);
bool devAsciiToWChar(char16_t* to, const char* from, unsigned short n);
bool devWCharToAscii(const char16_t* from, char* to, unsigned short n);
const char16_t* devModifyStringLen(const char16_t* text, unsigned short n, bool flag);
short devDbgLogPrintf(const char* category, const char* source, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
short devDbgLogPrintfV(const char* category, const char* source, const char* format, va_list args);
bool devDbgIsFlagSet(unsigned long flag);
bool devBTCommConnectedInf();
bool devBTCommStartInf();
bool devBTCommStopInf();
bool devCheckBlueToothSettingOpenInf();
bool devBTSetPin(const char* pin);
bool devBTMasterStartInf();
bool devBTMasterStopInf();
bool devBTMasterSearchPeripheral(char* names, unsigned char* count);
bool devBTMasterConnectPeripheral(char* address);
bool devWaitKXRCommand(unsigned long ms);
short devStartWIFI();
short devStopWIFI();
short devSearchWIFI(char* list, unsigned char& count);
short devConnectWIFI(char* ssid, char* password, char* third);
short devStartBTEsp();
short devStopBTEsp();
short devSetWIFISSID(char* ssid);
template <std::size_t N>
short devGetWIFISSID(char (&buffer)[N])
{
    static_assert(N >= DEV_SSID_SIZE, "smaller than a network name");
    return facade_detail::getWifiSsid(buffer);
}
short devCheckSSID(char* ssid, char* password);
short devSaveSSID(char* ssid, char* password);
