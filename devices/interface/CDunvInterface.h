#pragma once
#include <atomic>
#include <cstdarg>
#include <string>
#include <vector>
#include "devices/interface/DunvExport.h"
#include "devices/interface/DunvTypes.h"

class TSEventC;
namespace CMN
{
class IEvent;
}
namespace LDR
{
struct LogObjHdrT;
struct CommonPhyHdrT;
} // namespace LDR

// The one way into the device-services library. It holds no device state of
// its own: each operation forwards to the manager that owns the matter, or is
// a fixed stub. Operations of type short answer a DEV_RC.
class DUNV_API CDunvInterface
{
public:
    // ---- life cycle -------------------------------------------------------
    // Every facade call comes here (an export writes some forty pool entries
    // a record): once made, the interface is taken inline, without the lock
    // or a call.
    static CDunvInterface* GetInstance()
    {
        if (CDunvInterface* made = s_published.load(std::memory_order_acquire); made != nullptr) [[likely]]
            return made;
        return MakeInstance();
    }
    static void DestroyInstance();
    static void Delete();
    bool Init();
    bool Start();
    bool Run();
    bool Stop();
    bool Cleanup();
    void Register(CMN::IEvent* callback);
    void Unregister(CMN::IEvent* callback);
    void Reset(CMN::IAppEvent::TypeT type);
    void SetKeyCheckFlag(bool on);
    static short SignalRestart();

    // ---- events and queues ------------------------------------------------
    void AddEvent(TypeT kind, double a, double b, double c);
    void SendAKeyEvent(unsigned short code);
    short WaitOnEvent(long ms, bool all, short& key, short& touch, short& line, short& emptyLine, short& pool,
                      short& message, short& measurement, short& timer);
    short SendEvent(TSEventC& event);
    // Whether the application's event wait has an event it asked for queued
    // (one it has not woken for yet).
    bool HasPendingEvents();
    short GetKey(long ms, unsigned short& key);
    short GetTouch(long ms, unsigned short& x, unsigned short& y);
    short GetMirtMsg(EVENT_TYPE& code);
    short getPoolMessage(SPL_POOL_SELECT& pool, unsigned short& entry);
    short receiveRS232Message(char* buffer, unsigned short size);
    // The same with the channel's wired flag (cable or USB).
    short receiveRS232Line(char* buffer, unsigned short size, bool& wired);
    // An exchange of several lines with the link of the line being handled
    // (counted: each hold its end): the replies stay with it, and no other
    // link's line reaches the application until it ends.
    void holdSerialLink(bool hold);
    // A serial transfer takes the computer's lines from its enter to its
    // leave, its cancel line "c" included (counted, as the event manager).
    void enterSerialTransfer();
    void leaveSerialTransfer();
    short SetEventTimer(long ms, bool periodic, char& id);
    short GetEventTimer(char& id);
    short ResetEventTimer(char id);
    virtual short notifyMirtEventProcessed();

    // ---- display and window, beeps ------------------------------------------
    short WriteDisplay(const char* frame);
    long GetDisplayMemory(char* buffer, long length);
    long GetDisplayResolution(long& width, long& height);
    void HideWindow();
    short BeepShort();
    short BeepNormal();
    short BeepLong();
    short BeepAlarm();

    // ---- time, language, versions, power ------------------------------------
    short GetMirtTime(char& hour, char& minute, char& second);
    short IsSystemTimeValid(bool& valid);
    short SetSystemLanguage(char* name);
    short GetSystemLanguage(char* buffer);
    bool getLanguageType(char* out, char unused);
    short GetFwVersion(FwVersionT& version);
    short GetFirstBootVersion(FwVersionT& version);
    short GetEBootVersion(FwVersionT& version);
    short GetSMMVersion(FwVersionT& version);
    short GetKbdSwVersion(char keyboard, FwVersionT& version);
    short GetQelmVersion(FwVersionT& version);
    short GetMirtVersion(FwVersionT& version);
    bool HasProperty(CSV::SensorTypePropertyT property);
    short IsAbnormalShutdown(bool& abnormal, unsigned long& count);
    // Whether a pool began this start from its defaults because its files
    // were damaged (they are kept aside); true once.
    bool TakeSettingsResetNote();
    // Whether a pool loaded its older user file for a damaged newer one (both
    // pools asked, each note taken).
    bool TakeSettingsLostChangeNote();
    short getLastAbnormalShutdownTime(unsigned long& count, char* text, size_t textSize);
    short cleanPowerInfo();
    bool PowerOffInf();
    short notAutoShutDown();
    short FormatFlashFileSystem();
    static short SetApplicationStatus(bool on);

    // ---- WiFi network records -------------------------------------------------
    short setWIFISSID(char* ssid);
    short getWIFISSID(char* buffer);
    short checkSSID(char* ssid, char* password);
    short saveSSID(char* ssid, char* password);

    // ---- keyboard and display module ------------------------------------------
    short StartTouchCalibration();

    // ---- system values and status ---------------------------------------------
    short getSysValue(unsigned short id, VALUE_RELATION relation, double& display, double& system);
    short setSysValue(unsigned short id, double value, bool convert);
    short getSysInfo(unsigned short id, SPL_UNIT& unit, bool& measured, bool& readable, bool& writable,
                     char& precision);
    short getSysAscii(unsigned short id, char* text);
    short setSysAscii(unsigned short id, const char* text);
    // The system values written to their files now (the tick's save), for a
    // value that must outlive a crash right after it was set.
    short saveSysValues();
    // The pools' backup of the system tick (changed statuses and system
    // values to their files, each change traced "BACK UP ..."), now.
    void BackUpPools();
    short getStatus(unsigned short id, short& value);
    short setStatus(unsigned short id, short value);
    short getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable, bool& fixed);

    // ---- temporary pool -------------------------------------------------------
    short getTempPoolData(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                          char& precision);
    short setTempPoolData(unsigned short id, const char* text, double value, SPL_UNIT kind, char precision,
                          bool fromDisplay);
    short cleanTempPool();

    // ---- GSI words and formatted output ---------------------------------------
    short scanPrintFormat(char* formatTemplate, unsigned short size, char* line);
    short scanPrintFormat_GSI8(char* formatTemplate, unsigned short size, char* line);
    short scanPrintFormat_GSI16(char* formatTemplate, unsigned short size, char* line);
    short printFormat(char* text);
    // The GSI words cut to their width by this thread's lines so far.
    unsigned long getGsiCutWordCount();
    short printDefinedFormat(char* text);
    short GSIWordToSystem(const char* word, unsigned short& index, char* data, double& value, SPL_UNIT& unit);

    // ---- units and corrections --------------------------------------------------
    short convertMmiToSystem(unsigned short id, double value, SPL_UNIT kind, double& out);
    short convertSystemToMmi(unsigned short id, double value, SPL_UNIT kind, double& out, bool flag);
    short convertSystemToUnit(unsigned short id, double value, SPL_UNIT kind, short unit, double& out);
    short convertUnitToSystem(double value, SPL_UNIT kind, short unit, double& out);
    short convertHgt2Press(double height, double& pressure);
    short convertPress2Hgt(double pressure, double& height);
    short convertDryRel2Wet(double dry, double relative, double& wet);
    short convertWetDry2Rel(double wet, double dry, double& relative);
    short atmCorr(bool store, double a, double b, double c, double& ppm);
    short geomReduction(bool store, double a, double b, double& ppm);
    short geomProjection(bool store, double a, double b, double c, double& ppm);
    short refractiveCorr(bool store, double unused, double coefficient, unsigned short, double& out);

    // ---- paths and files --------------------------------------------------------
    const char16_t* getRootPath();
    const char16_t* getInternalMemoryPath();
    const char16_t* getRemovableMemoryPath();
    const char16_t* getRamDiskPath();
    const char16_t* getWorkingPath();
    void setWorkingPath(const char16_t* path);
    const char16_t* getSystemPath();
    const char16_t* getDbgPath();
    const char16_t* getLanguagePath();
    const char16_t* getFormatsFilePath();
    const char16_t* getDatabasePath();
    const char16_t* getKeyFilePath();
    const char16_t* getApplDataPath();
    const char16_t* getBitmapPath();
    const char16_t* getWindowsPath();
    void resetPath();
    void makeDirStructure();
    short makeDir(const char16_t* folder);
    short deleteFile(const char16_t* path, bool clearAttributes);
    short removeDirectory(const char16_t* folder, bool keepFolder);
    short fileExist(const char16_t* folder, const char16_t* name);
    short fileExistExInf(const char16_t* path);
    short fileSize(const char16_t* path, long* size);
    short hasExtMemFolder();
    short SetExpInternal(bool on);
    short GetFreeUsbStickStorage(unsigned long& bytes);

    // ---- measurement --------------------------------------------------------
    short measDist(TMC_MEASURE_PRG program, bool wait);
    short waitOnDist(long ms);
    short measAngle();
    short measIncl(TMC_INCLINE_MODE mode, double& first, double& second);
    short offsetDist(bool store, double a, double b, double c);
    short getDeviceError(TMC_SENSOR_DEVICE device, unsigned short& code);
    short GetEdmVersionInf();
    short SetAdjustElectricBubbleModeDunv(bool on);

    // ---- calibration sets ---------------------------------------------------
    short savePointSets(bool faceOne, short set, long& timeOut);
    short getPointSets(bool faceOne, short set, double& hz, double& v);
    short hzCollimationSets(bool store, double& a, double& b);
    short tiltAxisSets(bool store, double& a, double& b);
    short verticalIndexSets(bool store, double& a, double& b);
    short inclineIndexSets(bool store, double& a, double& b, double& c, double& d);

    // ---- remote channel -----------------------------------------------------
    short sendRS232Message(const char* text);
    short sendMessage(const char* text);
    // The serial cable becomes the channel the next lines go to.
    short useCableChannel();

    // ---- Bluetooth and WiFi module --------------------------------------------
    bool BTCommStartInf();
    bool BTCommStopInf();
    bool BTCommConnectedInf();
    bool CheckBlueToothSettingOpenInf();
    bool CheckWIFISettingOpenInf();
    bool RestoreBlueToothCommInf();
    short startBTEsp();
    short stopBTEsp();
    short startWIFI();
    short stopWIFI();
    short searchWIFI(char* list, unsigned char& count);
    short connectWIFI(char* ssid, char* password, char* third);
    bool BTMasterStartInf();
    bool BTMasterStopInf();
    bool BTMasterSearchPeripheral(char* names, unsigned char* count);
    bool BTMasterConnectPeripheral(char* address);

    // ---- GNSS link, loaders -------------------------------------------------
    short SendKXRCommand(std::string text, unsigned char type, unsigned long ms);
    bool WaitKXRCommand(unsigned long ms);
    short uploadFromFile(const char* file, CMN::DeviceType device, bool flag);
    short getHeaderData(char* file, LDR::LogObjHdrT& header, std::vector<LDR::CommonPhyHdrT>& list);

    // ---- text conversion ----------------------------------------------------
    const char16_t* ModifyStringLen(const char16_t* text, unsigned short n, bool unused);
    bool WCharToAscii(const char16_t* from, char* to, unsigned short unused);
    bool AsciiToWChar(char16_t* to, const char* from, unsigned short unused);

    // ---- debug log: accepted and dropped ------------------------------------
    short DbgLogPrintf(const char* category, const char* source, const char* format, ...);
    short DbgLogPrintf(const char* category, const char* source, const char* format, va_list args);
    short DbgLogWrite(const char* category, const char* text);
    short DbgLogWrite(const char* category, const char* source, const char* text);
    bool DbgIsFlagSet(unsigned long flag);

    // ---- stubs: no effect, fixed result, outputs left alone ---------------------
    short SwitchKeyLongPressed(bool on, unsigned short key);
    short SwitchKeyRepeat(bool on, unsigned short key);
    short mainParser(const char* line);
    short wait(long ms);
    short ClearDisplay();
    short ScreenSaver(bool on);
    short WriteDisplay(long x, long y, const char* text);
    short SetDisplayMemory(const char* buffer, long length);
    bool GetInstAccuracy(double& hz, double& v);
    bool GetEDMMode(short& mode);
    bool GetEDMType(short& type);
    short edmPing(short& answer);
    short getUserPrismCorr(TMC_AIM_TYPE aim, double& correction);
    short setUserPrismCorr(TMC_AIM_TYPE aim, double correction);
    short StartVarBeep(short intensity);
    short StopVarBeep();
    short GetVarBeepIntens(short& intensity);
    short SetVarBeepIntens(short intensity);
    short GetStakeoutBeepStatus(bool& on);
    short SetStakeoutBeepStatus(bool on);
    static short SignalStop();
    short SignalReset();
    short SetSignalActivity(bool on);
    short ReduceRamDisk();
    short GetFreeFlashFileSystemStorage(unsigned long& bytes);
    short FormatUsbStick();
    short MountFlashFileSystem();
    short MountUsbStick();
    short DismountFlashFileSystem();
    short DismountUsbStick();
    short DefragFlashFileSystem();
    short DefragUsbStick();
    short ScandiskFlashFileSystem();
    short ScandiskUsbStick();
    short EnableUsbStick();
    short DisableUsbStick();
    short EnableUsbDevicePort();
    short DisableUsbDevicePort();
    short ForcePowerOff();
    short IsFfsFormatedFreshly(bool& fresh);
    short ImportCaldata(const char* file);
    short ExportCaldata(const char* file);
    short ImportConfig(const char* file);
    short ExportConfig(const char* file);
    short GetQelmCalDataStream(CSV_QelmCalDataStreamT kind, char* buffer, unsigned long& length);
    short SetQelmCalDataStream(CSV_QelmCalDataStreamT kind, const char* buffer, unsigned long length);
    short ClearQelmCalDataStream(CSV_QelmCalDataStreamT kind);
    short GetEfiSwVersion(FwVersionT& version);
    // One flag per component (FW_COMPONENT_COUNT), preset by the caller; the
    // system utility clears those whose version does not fit.
    short IsFirmwareOk(bool (&fits)[FW_COMPONENT_COUNT]);
    short findFirstFile(const char16_t* pattern, char16_t* name, long& handle);
    short findNextFile(long handle, char16_t* name);
    short findClose(long handle);
    short renameFile(const char16_t* from, const char16_t* to);
    short copyFile(const char16_t* from, const char16_t* to, bool overwrite);
    short parseFilePath(const char16_t* path, char16_t* folder, char16_t* name);
    bool isUploadInProgress();
    bool isRestartRequired();
    bool validFileType(const char* file);
    bool IsAscii(const char* text);
    bool BTSetPin(const char* pin);
    void enableStatusLockOverwrite();
    void disableStatusLockOverwrite();
    void CannotConnectMsgDlg();

private:
    CDunvInterface();
    virtual ~CDunvInterface();
    CDunvInterface(const CDunvInterface&) = delete;
    CDunvInterface& operator=(const CDunvInterface&) = delete;

    // Set by the cable reader (key capture), read by whoever adds an event.
    std::atomic<bool> m_keyCheck{false};
    // Keeps the last text ModifyStringLen shortened; valid until its next call.
    std::u16string m_shortened;

    // Makes the interface (the first caller of any thread, exactly once).
    [[gnu::cold, gnu::noinline]] static CDunvInterface* MakeInstance();

    static CDunvInterface* s_poDunv;
    // The made interface, for the lock-free way in (null while none is made).
    static std::atomic<CDunvInterface*> s_published;
};
