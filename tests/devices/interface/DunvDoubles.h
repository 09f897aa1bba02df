/*
 * Puts a recording double behind each device-manager interface, so a test can call the forwarding
 * code and then check what came through. Building one AllDoublesC creates a shared CallLogC,
 * builds the doubles around it and hands their addresses to the static install functions of the
 * interfaces; destroying it hands nullptr to the same functions. Between those two points a call
 * to a double usually appends one line of text to the log and returns a public member that the
 * test may set beforehand. Output arguments are often left unwritten, so callers should initialise
 * them. The log and the two value pools are guarded by mutexes, while the settable results are
 * plain members to be set before other threads start calling.
 */
#pragma once
// Test doubles of the managers the device-services interface forwards to.
// Each records the calls it gets (name and arguments as text) and answers a
// settable result, so a table can check every forwarder in one go.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "devices/FSMgr/FSMgrIC.h"
#include "devices/Loader/LDR/LoaderManagerIC.h"
#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrIC.h"
#include "devices/SystemMgr/SystemMgrIC.h"
#include "devices/SystemUtility/GsiCodecIC.h"
#include "devices/SystemUtility/KeyMonitorIC.h"
#include "devices/SystemUtility/SystemUtilityIC.h"
#include "devices/SystemUtility/UnitConversionIC.h"
#include "devices/TMCMgr/CalPointSetsIC.h"
#include "devices/TMCMgr/TMCMgrIC.h"
#include "devices/channels/ComChannelHolderIC.h"
#include "devices/gnss/KxrLinkIC.h"
#include "devices/sensors/EDMCtrlIC.h"
#include "devices/sensors/SensorErrorsIC.h"
#include "devices/wireless/BTEspMgrIC.h"
#include "devices/wireless/BTMasterMgrIC.h"

namespace doubles
{
// The calls seen by all doubles, in order.
class CallLogC
{
public:
    // The lock lets doubles be called from several threads; the recorded order is the order in
    // which the callers got the lock.
    void add(const std::string& call)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_calls.push_back(call);
    }
    // Returns a copy made under the lock, so a test can walk through it while other threads keep
    // adding calls.
    std::vector<std::string> calls()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_calls;
    }
    // Gives an empty string when nothing has been logged, because back() on an empty vector is
    // undefined.
    std::string last()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_calls.empty() ? std::string() : m_calls.back();
    }
    // Forgets the calls only; values stored in the doubles and their settable results stay as they
    // are.
    void clear()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_calls.clear();
    }

private:
    // Guards m_calls. It is not recursive, so a method holding it must not call another method of
    // this class.
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

// Formats with six significant digits and no trailing zeros, which keeps expected log lines short:
// 2.0 becomes "2", 1.5 becomes "1.5" and 1234567.0 becomes "1.23457e+06". Values that differ only
// beyond the sixth digit look the same in the log.
inline std::string num(double v)
{
    char buf[64];
    snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// Status pool holding values in a map; unknown ids read as 0.
class StatusPoolD : public StatusPoolIC
{
public:
    explicit StatusPoolD(CallLogC& log) : m_log(log) {}
    // Leaves no log entry. The value is filled in even when m_result is set to an error, so a test
    // can check whether the caller looks at the result.
    short getStatus(unsigned short id, short& value) override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        // Testing with count first keeps operator[] from adding an entry for an id that was merely
        // read.
        value = m_values.count(id) ? m_values[id] : 0;
        return m_result;
    }
    // Setting id 12 to -3 logs "setStatus 12 -3". The value is stored whatever m_result says, and
    // the log entry is made before this pool's mutex is taken, so the two locks are not held
    // together.
    short setStatus(unsigned short id, short value) override
    {
        m_log.add("setStatus " + std::to_string(id) + " " + std::to_string(value));
        std::lock_guard<std::mutex> g(m_mutex);
        m_values[id] = value;
        return m_result;
    }
    // Answers 99 as the maximum for any id and does not touch the three flags, which keep what the
    // caller had in them.
    short getStatusInfo(unsigned short id, unsigned short& maximum, bool&, bool&, bool&) override
    {
        m_log.add("getStatusInfo " + std::to_string(id));
        maximum = 99;
        return m_result;
    }
    // Seeds a value from the test without a log entry, so the log holds just the calls made
    // through the interface.
    void put(unsigned short id, short value)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_values[id] = value;
    }
    short value(unsigned short id)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_values.count(id) ? m_values[id] : 0;
    }
    // Answer of all three interface methods; put() and value() ignore it.
    short m_result = 0;

private:
    // Held by reference, so the log has to outlive the double.
    CallLogC& m_log;
    std::mutex m_mutex;
    std::map<unsigned short, short> m_values;
};

// System-value pools: records writes with caller kind and relation.
class SPLMgrD : public SPLMgrIC
{
public:
    explicit SPLMgrD(CallLogC& log) : m_log(log) {}
    // Answers the same pair for every id and does not look at m_values, so a value written with
    // setSysValue does not come back here. The two numbers differ, which makes swapped outputs
    // visible.
    short getSysValue(unsigned short id, double& display, double& system, int caller, VALUE_RELATION rel) override
    {
        m_log.add("getSysValue " + std::to_string(id) + " " + std::to_string(caller) + " " + std::to_string(rel));
        display = 1.5;
        system = 2.5;
        return m_result;
    }
    // Flags and enum values are logged as numbers: id 7, value 2.0, convert true, caller 1 and
    // relation 0 give "setSysValue 7 2 1 1 0". The value is stored as it came in, whatever convert
    // says, and also when m_result is an error.
    short setSysValue(unsigned short id, double value, bool convert, int caller, VALUE_RELATION rel) override
    {
        m_log.add("setSysValue " + std::to_string(id) + " " + num(value) + " " + std::to_string(convert) + " " +
                  std::to_string(caller) + " " + std::to_string(rel));
        std::lock_guard<std::mutex> g(m_mutex);
        m_values[id] = value;
        return m_result;
    }
    // Appears in the log only; nothing is stored, so has() and value() do not see it.
    short setHzAngle(double value, bool convert) override
    {
        m_log.add("setHzAngle " + num(value) + " " + std::to_string(convert));
        return m_result;
    }
    // Records the id and caller but fills none of the outputs.
    short getSysInfo(unsigned short id, SPL_UNIT&, bool&, bool&, bool&, char&, int caller) override
    {
        m_log.add("getSysInfo " + std::to_string(id) + " " + std::to_string(caller));
        return m_result;
    }
    short getSysAscii(unsigned short id, char* text, int caller) override
    {
        m_log.add("getSysAscii " + std::to_string(id) + " " + std::to_string(caller));
        std::lock_guard<std::mutex> g(m_mutex);
        // Writes at most 17 characters plus the terminator, so an 18-byte buffer is enough for any
        // stored text. A null buffer is accepted and just skips the copy; an unknown id yields an
        // empty string.
        if (text != nullptr)
            snprintf(text, 18, "%s", m_texts[id].c_str());
        return m_result;
    }
    // The text goes into std::string objects and therefore must not be null. It is stored at full
    // length; the cut to 17 characters happens in getSysAscii.
    short setSysAscii(unsigned short id, const char* text, int caller) override
    {
        m_log.add("setSysAscii " + std::to_string(id) + " " + text + " " + std::to_string(caller));
        std::lock_guard<std::mutex> g(m_mutex);
        m_texts[id] = text;
        return m_result;
    }
    // Tells whether setSysValue has stored this id. Ask before calling value(), because that
    // inserts a 0 for an unknown id and has() then answers true.
    bool has(unsigned short id)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_values.count(id) != 0;
    }
    double value(unsigned short id)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_values[id];
    }
    // Seeds a text for getSysAscii without leaving a log entry.
    void putText(unsigned short id, const std::string& text)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_texts[id] = text;
    }
    // Returns the whole stored text, unlike getSysAscii, and an empty string for an unknown id.
    std::string text(unsigned short id)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_texts[id];
    }
    short m_result = 0;

private:
    CallLogC& m_log;
    std::mutex m_mutex;
    std::map<unsigned short, double> m_values;
    std::map<unsigned short, std::string> m_texts;
};

// Models two lights and a settable key state. Reading the key state or a light leaves no log
// entry, while switching a light on and starting the calibration do.
class KeyMonitorD : public KeyMonitorIC
{
public:
    explicit KeyMonitorD(CallLogC& log) : m_log(log) {}
    short getKeyState(unsigned char& index) override
    {
        index = m_state;
        return 0;
    }
    // Masking with 1 keeps every index inside the two-element array: 0 and 2 share the first
    // entry, 1 and 3 the second.
    bool isLightOn(int index) override { return m_lightOn[index & 1]; }
    short lightOn(int index) override
    {
        m_log.add("lightOn " + std::to_string(index));
        m_lightOn[index & 1] = true;
        return 0;
    }
    // Answers false every time; there is no member to change that.
    bool startTouchCalibration() override
    {
        m_log.add("startTouchCalibration");
        return false;
    }
    unsigned char m_state = 0;
    // Both lights begin lit, so a test has to clear an entry first to see lightOn change it.
    bool m_lightOn[2] = {true, true};

private:
    CallLogC& m_log;
};

// Generic recorders: every operation logs its name and answers m_short or
// m_bool (m_int for the 1/0 answers of the radio managers).
#define REC(name) m_log.add(name)

// Outputs are written only by getVersion, getDeviceName, getDisplayInfo and readFlashInfo; the
// other methods leave the caller's buffers and references alone. Arguments reach the log only for
// getVersion, hasProperty, clearKeyboardIdle and readFlashInfo, so the remaining entries are bare
// method names.
class SystemUtilityD : public SystemUtilityIC
{
public:
    explicit SystemUtilityD(CallLogC& log) : m_log(log) {}
    void registerCallback(CMN::IEvent*) override { REC("registerCallback"); }
    short writeDisplay(const char*) override { REC("writeDisplay"); return m_short; }
    // Reports 76800 whatever length is passed, without writing to the buffer.
    long getDisplayMemory(char*, long) override { REC("getDisplayMemory"); return 76800; }
    void hideWindow() override { REC("hideWindow"); }
    short beepShort() override { REC("beepShort"); return m_short; }
    short beepNormal() override { REC("beepNormal"); return m_short; }
    short beepLong() override { REC("beepLong"); return m_short; }
    short beepAlarm() override { REC("beepAlarm"); return m_short; }
    short getTime(char&, char&, char&) override { REC("getTime"); return m_short; }
    short isTimeValid(bool&) override { REC("isTimeValid"); return m_short; }
    short setSystemLanguage(const char*) override { REC("setSystemLanguage"); return m_short; }
    short getSystemLanguage(char*) override { REC("getSystemLanguage"); return m_short; }
    bool getLanguageType(char*) override { REC("getLanguageType"); return m_bool; }
    short getFwVersion(FwVersionT&) override { REC("getFwVersion"); return m_short; }
    // The version is copied out even when m_short is an error.
    short getVersion(short slot, FwVersionT& version) override
    {
        REC("getVersion " + std::to_string(slot));
        version = m_version;
        return m_short;
    }
    bool hasProperty(int id) override { REC("hasProperty " + std::to_string(id)); return m_bool; }
    bool checkPowerInfo(unsigned long&) override { REC("checkPowerInfo"); return m_bool; }
    short getLastAbnormalShutdownTime(unsigned long&, char*, size_t) override { REC("getLastAbnormalShutdownTime"); return m_short; }
    short cleanPowerInfo() override { REC("cleanPowerInfo"); return m_short; }
    bool powerOff() override { REC("powerOff"); return m_bool; }
    void clearAutoOffIdle() override { REC("clearAutoOffIdle"); }
    void clearKeyboardIdle(int k) override { REC("clearKeyboardIdle " + std::to_string(k)); }
    short formatFlash() override { REC("formatFlash"); return m_short; }
    void forceRestart() override { REC("forceRestart"); }
    short setApplicationStatus(bool) override { REC("setApplicationStatus"); return m_short; }
    void setSsid(const char*) override { REC("setSsid"); }
    void getSsid(char*) override { REC("getSsid"); }
    short checkSsid(char*, char*) override { REC("checkSsid"); return m_short; }
    short saveSsid(char*, char*) override { REC("saveSsid"); return m_short; }
    bool wideToAscii(const char16_t*, char*) override { REC("wideToAscii"); return m_bool; }
    // Converts nothing: m_bool selects between a length of 5 and a length of 0, and the wide
    // buffer stays unwritten.
    int asciiToWide(char16_t*, const char*) override { REC("asciiToWide"); return m_bool ? 5 : 0; }
    // Copies the characters without a terminator, 7 bytes for "Orla-07". A caller that reads the
    // result as a C string must pass a zeroed buffer with room to spare. The result is 0
    // regardless of m_short.
    short getDeviceName(char* out) override
    {
        REC("getDeviceName");
        std::memcpy(out, m_deviceName.data(), m_deviceName.size());
        return 0;
    }
    // Each buffer needs up to 33 bytes, 32 characters and the terminator; longer texts are cut.
    // The result is 0 regardless of m_short.
    short getDisplayInfo(char* first, char* second) override
    {
        REC("getDisplayInfo");
        std::snprintf(first, 33, "%s", m_display[0].c_str());
        std::snprintf(second, 33, "%s", m_display[1].c_str());
        return 0;
    }
    // Copies the shorter of the requested length and the text, with no terminator. With the 12
    // characters of "factory text", a length of 5 copies "facto", and a length of 100 copies 12
    // bytes and leaves the rest of the buffer as it was.
    short readFlashInfo(char* buffer, long length) override
    {
        REC("readFlashInfo " + std::to_string(length));
        std::memcpy(buffer, m_flashText.data(), std::min<size_t>(size_t(length), m_flashText.size()));
        return m_flashResult;
    }
    short m_short = 0;
    bool m_bool = true;
    FwVersionT m_version{};
    std::string m_deviceName = "Orla-07";
    std::string m_display[2] = {"ORLA-TFT 320x240", "1.0.0"};
    std::string m_flashText = "factory text";
    // Kept apart from m_short, so AllDoublesC::setShort does not change it and a flash read can
    // fail on its own.
    short m_flashResult = 0;

private:
    CallLogC& m_log;
};

// Init, Start and Stop share one answer; to let Init succeed and Start fail, a test must change
// m_bool between the two calls.
class SystemMgrD : public SystemMgrIC
{
public:
    explicit SystemMgrD(CallLogC& log) : m_log(log) {}
    bool Init() override { REC("Init"); return m_bool; }
    bool Start() override { REC("Start"); return m_bool; }
    bool Stop() override { REC("Stop"); return m_bool; }
    void destroyAll() override { REC("destroyAll"); }
    bool m_bool = true;

private:
    CallLogC& m_log;
};

class GsiCodecD : public GsiCodecIC
{
public:
    explicit GsiCodecD(CallLogC& log) : m_log(log) {}
    // The two scan methods log "GSI8" and "GSI16" instead of their full names, so expected entries
    // must use the short forms.
    short scanPrintFormat_GSI8(char*, unsigned short, char*) override { REC("GSI8"); return m_short; }
    short scanPrintFormat_GSI16(char*, unsigned short, char*) override { REC("GSI16"); return m_short; }
    short GSIWordToSystem(const char*, unsigned short&, char*, double&, SPL_UNIT&) override { REC("GSIWordToSystem"); return m_short; }
    short printFormat(char*) override { REC("printFormat"); return m_short; }
    // Leaves no log entry and always answers 0.
    unsigned long getCutWordCount() const override { return 0; }
    short m_short = 0;

private:
    CallLogC& m_log;
};

// Checks only that a call arrives and its status comes back: no numbers are logged, and the result
// references are not written.
class UnitConversionD : public UnitConversionIC
{
public:
    explicit UnitConversionD(CallLogC& log) : m_log(log) {}
    short convertMmiToSystem(unsigned short, double, SPL_UNIT, double&) override { REC("convertMmiToSystem"); return m_short; }
    short convertSystemToMmi(unsigned short, double, SPL_UNIT, double&, bool) override { REC("convertSystemToMmi"); return m_short; }
    short convertSystemToUnit(unsigned short, double, SPL_UNIT, short, double&) override { REC("convertSystemToUnit"); return m_short; }
    short convertUnitToSystem(double, SPL_UNIT, short, double&) override { REC("convertUnitToSystem"); return m_short; }
    short convertHgt2Press(double, double&) override { REC("convertHgt2Press"); return m_short; }
    short convertPress2Hgt(double, double&) override { REC("convertPress2Hgt"); return m_short; }
    short atmCorr(bool, double, double, double, double&) override { REC("atmCorr"); return m_short; }
    short geomReduction(bool, double, double, double&) override { REC("geomReduction"); return m_short; }
    short geomProjection(bool, double, double, double, double&) override { REC("geomProjection"); return m_short; }
    short m_short = 0;

private:
    CallLogC& m_log;
};

// No arguments are logged or stored, so getData does not return what setData was given. Its text
// pointer is left as the caller had it and must be initialised before it is read.
class TPLMgrD : public TPLMgrIC
{
public:
    explicit TPLMgrD(CallLogC& log) : m_log(log) {}
    short getData(unsigned short, char*&, double&, double&, SPL_UNIT&, char&) override { REC("getData"); return m_short; }
    short setData(unsigned short, const char*, double, SPL_UNIT, char, bool) override { REC("setData"); return m_short; }
    short clean() override { REC("clean"); return m_short; }
    short m_short = 0;

private:
    CallLogC& m_log;
};

// The returned paths are string literals with static storage, so the pointers stay valid even
// after the double is gone. The first three differ; the others all answer "x", and only the log
// entry tells which getter was reached.
class FSMgrD : public FSMgrIC
{
public:
    explicit FSMgrD(CallLogC& log) : m_log(log) {}
    const char16_t* getRootPath() override { REC("getRootPath"); return u"\\"; }
    const char16_t* getInternalMemoryPath() override { REC("getInternalMemoryPath"); return u"\\Internal Memory"; }
    const char16_t* getRemovableMemoryPath() override { REC("getRemovableMemoryPath"); return u"\\Hard Disk"; }
    const char16_t* getRamDiskPath() override { REC("getRamDiskPath"); return u"x"; }
    const char16_t* getWorkingPath() override { REC("getWorkingPath"); return u"x"; }
    const char16_t* getSystemPath() override { REC("getSystemPath"); return u"x"; }
    const char16_t* getDbgPath() override { REC("getDbgPath"); return u"x"; }
    const char16_t* getLanguagePath() override { REC("getLanguagePath"); return u"x"; }
    const char16_t* getFormatsFilePath() override { REC("getFormatsFilePath"); return u"x"; }
    const char16_t* getDatabasePath() override { REC("getDatabasePath"); return u"x"; }
    const char16_t* getKeyFilePath() override { REC("getKeyFilePath"); return u"x"; }
    const char16_t* getApplDataPath() override { REC("getApplDataPath"); return u"x"; }
    const char16_t* getBitmapPath() override { REC("getBitmapPath"); return u"x"; }
    const char16_t* getWindowsPath() override { REC("getWindowsPath"); return u"x"; }
    // The log shows the call but not the flag; the flag is checked through isExpInternal, which
    // reads it back without logging.
    void setExpInternal(bool on) override { REC("setExpInternal"); m_expInternal = on; }
    bool isExpInternal() override { return m_expInternal; }
    short hasExtMemFolder() override { REC("hasExtMemFolder"); return m_short; }
    short makeDir(const char16_t*) override { REC("makeDir"); return m_short; }
    short fileExist(const char16_t*, const char16_t*) override { REC("fileExist"); return m_short; }
    short fileExistExInf(const char16_t*) override { REC("fileExistExInf"); return m_short; }
    // The size is not written, even when m_short reports success.
    short fileSize(const char16_t*, long*) override { REC("fileSize"); return m_short; }
    short deleteFile(const char16_t*, bool) override { REC("deleteFile"); return m_short; }
    short removeDirectory(const char16_t*, bool) override { REC("removeDirectory"); return m_short; }
    short m_short = 0;
    bool m_expInternal = false;

private:
    CallLogC& m_log;
};

class TMCMgrD : public TMCMgrIC
{
public:
    explicit TMCMgrD(CallLogC& log) : m_log(log) {}
    // The program is logged by its numeric value and the flag as 1 or 0: value 2 with wait true
    // gives "measDist 2 1".
    short measDist(TMC_MEASURE_PRG prg, bool wait) override
    {
        REC("measDist " + std::to_string(prg) + " " + std::to_string(wait));
        return m_short;
    }
    // Returns at once; the time is only recorded.
    short waitOnDist(long ms) override { REC("waitOnDist " + std::to_string(ms)); return m_short; }
    short measAngle() override { REC("measAngle"); return m_short; }
    // Leaves both inclination references unwritten.
    short measIncl(double&, double&) override { REC("measIncl"); return m_short; }
    short offsetDist(bool, double, double, double) override { REC("offsetDist"); return m_short; }
    void requestEdmVersion() override { REC("requestEdmVersion"); }
    void setElectricBubbleMode(bool on) override { REC("setElectricBubbleMode " + std::to_string(on)); }
    short m_short = 0;

private:
    CallLogC& m_log;
};

// The leading flag is not logged, so calls with true and with false produce the same entry. None
// of the reference arguments is written.
class CalPointSetsD : public CalPointSetsIC
{
public:
    explicit CalPointSetsD(CallLogC& log) : m_log(log) {}
    short savePointSets(bool, short, long&) override { REC("savePointSets"); return m_short; }
    short getPointSets(bool, short, double&, double&) override { REC("getPointSets"); return m_short; }
    short hzCollimationSets(bool, double&, double&) override { REC("hzCollimationSets"); return m_short; }
    short tiltAxisSets(bool, double&, double&) override { REC("tiltAxisSets"); return m_short; }
    short verticalIndexSets(bool, double&, double&) override { REC("verticalIndexSets"); return m_short; }
    short inclineIndexSets(bool, double&, double&, double&, double&) override { REC("inclineIndexSets"); return m_short; }
    short m_short = 0;

private:
    CallLogC& m_log;
};

// Has no log, so its calls leave no trace; a test sees them only through the two flags. It starts
// out as not busy with the version unknown.
class EDMCtrlD : public EDMCtrlIC
{
public:
    bool isBusy() override { return m_busy; }
    bool isVersionKnown() override { return m_known; }
    bool m_busy = false;
    bool m_known = false;
};

// The two methods are not connected: an error passed to setDeviceError is not stored, and
// getDeviceError leaves its output unwritten.
class SensorErrorsD : public SensorErrorsIC
{
public:
    explicit SensorErrorsD(CallLogC& log) : m_log(log) {}
    short getDeviceError(TMC_SENSOR_DEVICE, unsigned short&) override { REC("getDeviceError"); return m_short; }
    short setDeviceError(TMC_SENSOR_DEVICE, unsigned short) override { REC("setDeviceError"); return m_short; }
    short m_short = 0;

private:
    CallLogC& m_log;
};

class ComChannelHolderD : public ComChannelHolderIC
{
public:
    explicit ComChannelHolderD(CallLogC& log) : m_log(log) {}
    // The explicit std::string is needed because adding a literal to a char pointer does not
    // compile. The text is logged in full, line ends included, and must not be null.
    short send(const char* text) override { REC(std::string("send ") + text); return m_short; }
    short m_short = 0;

private:
    CallLogC& m_log;
};

// Three members steer the answers: m_bool for the bool methods, m_int for starting, stopping,
// connecting and joining, and m_found for the search. They can be set separately, for instance a
// working radio that finds no network.
class BTEspMgrD : public BTEspMgrIC
{
public:
    explicit BTEspMgrD(CallLogC& log) : m_log(log) {}
    bool btCommStart() override { REC("btCommStart"); return m_bool; }
    bool btCommStop() override { REC("btCommStop"); return m_bool; }
    bool isBtConnected() override { REC("isBtConnected"); return m_bool; }
    int startBle() override { REC("startBle"); return m_int; }
    int stopBle() override { REC("stopBle"); return m_int; }
    int startWifi(int mode) override { REC("startWifi " + std::to_string(mode)); return m_int; }
    int stopWifi() override { REC("stopWifi"); return m_int; }
    // Reports m_found networks without filling the list and without limiting the count to maximum.
    int searchWifi(char*, int maximum) override { REC("searchWifi " + std::to_string(maximum)); return m_found; }
    int connectWifi(char*, char*, char*) override { REC("connectWifi"); return m_int; }
    // Cuts the text to the given size: the default has 18 characters and needs 19 bytes, while a
    // size of 11 yields "AT version". The result is always 0.
    short queryVersion(char* text, size_t size) override
    {
        REC("queryVersion");
        std::snprintf(text, size, "%s", m_version.c_str());
        return 0;
    }
    // Both strings are logged in order, so a swap of name and password shows up. The signal is
    // written even when m_int says the join failed; the other parts of the connection are not
    // touched.
    int joinAccessPoint(const char* ssid, const char* password, WifiConnectionT& connection) override
    {
        REC(std::string("joinAccessPoint ") + ssid + " " + password);
        connection.signal = m_signal;
        return m_int;
    }
    bool m_bool = true;
    int m_int = 1;
    int m_found = 0;
    int m_signal = -61;
    std::string m_version = "AT version:2.2.0.0";

private:
    CallLogC& m_log;
};

// One m_bool answers all four methods. The search writes neither its list nor its count.
class BTMasterMgrD : public BTMasterMgrIC
{
public:
    explicit BTMasterMgrD(CallLogC& log) : m_log(log) {}
    bool start(const char* pin) override { REC(std::string("start ") + pin); return m_bool; }
    bool stop() override { REC("stop"); return m_bool; }
    bool searchPeripheral(char*, unsigned char*) override { REC("searchPeripheral"); return m_bool; }
    bool connectPeripheral(char*, int mode) override { REC("connectPeripheral " + std::to_string(mode)); return m_bool; }
    bool m_bool = true;

private:
    CallLogC& m_log;
};

class KxrLinkD : public KxrLinkIC
{
public:
    explicit KxrLinkD(CallLogC& log) : m_log(log) {}
    // The type is an unsigned char, but to_string prints it as a number: text "X", type 2 and 500
    // ms give "sendCommand X 2 500".
    short sendCommand(const std::string& text, unsigned char type, unsigned long ms) override
    {
        REC("sendCommand " + text + " " + std::to_string(type) + " " + std::to_string(ms));
        return m_short;
    }
    // Answers immediately instead of waiting, so timeout paths can be tested without delay by
    // setting m_bool to false.
    bool waitAnswer(unsigned long ms) override { REC("waitAnswer " + std::to_string(ms)); return m_bool; }
    short m_short = 0;
    bool m_bool = true;

private:
    CallLogC& m_log;
};

class LoaderManagerD : public LoaderManagerIC
{
public:
    explicit LoaderManagerD(CallLogC& log) : m_log(log) {}
    // Logged as "upload" and the file name, not under the method's own name. It does not change
    // m_busy; a test sets that itself.
    short runUploadWithBusyFlag(const char* file) override { REC(std::string("upload ") + file); return m_short; }
    // Neither the header nor the vector is filled, so the caller sees them as it passed them in.
    short getHeaderData(char*, LDR::LogObjHdrT&, std::vector<LDR::CommonPhyHdrT>&) override { REC("getHeaderData"); return m_short; }
    bool isUploadBusy() const override { return m_busy; }
    short m_short = 0;
    bool m_busy = false;

private:
    CallLogC& m_log;
};
#undef REC

// Every double, installed for the lifetime of the object.
class AllDoublesC
{
public:
    // Must stay the first member: members are built in declaration order and destroyed in reverse,
    // so the log exists before any double binds to it and outlives them all.
    CallLogC log;
    StatusPoolD status{log};
    SPLMgrD spl{log};
    KeyMonitorD keys{log};
    SystemUtilityD util{log};
    SystemMgrD sys{log};
    GsiCodecD gsi{log};
    UnitConversionD conv{log};
    TPLMgrD tpl{log};
    FSMgrD fs{log};
    TMCMgrD tmc{log};
    CalPointSetsD cal{log};
    EDMCtrlD edm;
    SensorErrorsD errors{log};
    ComChannelHolderD channel{log};
    BTEspMgrD esp{log};
    BTMasterMgrD btm{log};
    KxrLinkD kxr{log};
    LoaderManagerD loader{log};

    // The constructor body runs after all members are built, so only complete doubles are
    // installed.
    AllDoublesC() { install(true); }
    // The destructor body runs before the members are destroyed, so the interfaces let go of the
    // doubles while these still exist. Nothing installed earlier is restored, so two of these
    // objects should not overlap in time.
    ~AllDoublesC() { install(false); }
    // All shorts answered by the recorders.
    void setShort(short v)
    {
        // After setShort(5), getTime answers 5 but getDeviceName still answers 0, as do other
        // methods with a fixed result. The bool and int answers and m_flashResult are not changed
        // either.
        util.m_short = gsi.m_short = conv.m_short = tpl.m_short = fs.m_short = tmc.m_short = cal.m_short =
            errors.m_short = channel.m_short = kxr.m_short = loader.m_short = v;
        // The two value pools name their answer m_result and so need their own assignment.
        status.m_result = spl.m_result = v;
    }

private:
    // Registers or clears all doubles in one list, so both directions cover the same interfaces. A
    // new double needs a line here as well as a member above; otherwise calls through its
    // interface do not reach it.
    void install(bool on)
    {
        StatusPoolIC::install(on ? &status : nullptr);
        SPLMgrIC::install(on ? &spl : nullptr);
        KeyMonitorIC::install(on ? &keys : nullptr);
        SystemUtilityIC::install(on ? &util : nullptr);
        SystemMgrIC::install(on ? &sys : nullptr);
        GsiCodecIC::install(on ? &gsi : nullptr);
        UnitConversionIC::install(on ? &conv : nullptr);
        TPLMgrIC::install(on ? &tpl : nullptr);
        FSMgrIC::install(on ? &fs : nullptr);
        TMCMgrIC::install(on ? &tmc : nullptr);
        CalPointSetsIC::install(on ? &cal : nullptr);
        EDMCtrlIC::install(on ? &edm : nullptr);
        SensorErrorsIC::install(on ? &errors : nullptr);
        ComChannelHolderIC::install(on ? &channel : nullptr);
        BTEspMgrIC::install(on ? &esp : nullptr);
        BTMasterMgrIC::install(on ? &btm : nullptr);
        KxrLinkIC::install(on ? &kxr : nullptr);
        LoaderManagerIC::install(on ? &loader : nullptr);
    }
};
} // namespace doubles
