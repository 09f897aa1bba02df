#pragma once
#include <cstdint>

// Types that cross the device-services interface. Only numbers, texts and
// buffers pass between the libraries, so these are plain enumerations and
// records.

// Result code of every device-service operation.
using DEV_RC = short;

// The result codes the device services use themselves.
enum DevRcT : short
{
    DEV_RC_OK = 0,
    DEV_RC_DONE = 1,               // done or queued
    DEV_RC_INVALID = 2,            // invalid argument, refused value, buffer too small
    DEV_RC_REFUSED = 3,            // device request or status refused
    DEV_RC_READ_FAILED = 4,
    DEV_RC_OUT_OF_RANGE = 5,       // id out of range, or timer refused by the platform
    DEV_RC_NOTHING_IN_TIME = 6,    // nothing available within the time-out
    DEV_RC_NOTHING_PENDING = 20,   // nothing pending, time-out, no free timer slot
    DEV_RC_NOT_ASKED = 24,         // event wait flag: source not asked for
    DEV_RC_FAILED = 26,            // file, device or pool operation failed
    DEV_RC_KEYBOARD_FAILED = 27,
    DEV_RC_FLASH_NOT_VERIFIED = 29959,
};

// What CDunvInterface::AddEvent is given by its host. Not the same enumeration
// as TSEventC::TypeT.
enum TypeT : int32_t
{
    ADD_EVENT_KEY = 0,
    ADD_EVENT_TOUCH = 6,
    ADD_EVENT_POWER_OFF = 7,
    ADD_EVENT_MSG_REQUEST = 8,
    ADD_EVENT_MEASURED = 9,
};

// Device message codes carried by TSMirtMsgEventC; the device services pass
// them through, the application maps them to its own codes.
enum EVENT_TYPE : int32_t
{
    EVENT_NONE = 0,
    EVENT_DEFAULT = 1,           // what a non-message event answers
    EVENT_SENSOR_STATE = 4,
    EVENT_MAINBOARD_NO_ACK = 5,
    EVENT_RX_OVERFLOW = 9,
    EVENT_POWER_OFF_REQUEST = 30,
    EVENT_MSG_REQUEST_1 = 34,
    EVENT_MSG_REQUEST_0 = 35,
    EVENT_MSG_REQUEST_2 = 36,
    EVENT_MSG_REQUEST_3 = 37,
};

// The pool a pool-changed event refers to.
enum SPL_POOL_SELECT : int32_t
{
    SPL_POOL_STATUS = 0,
    SPL_POOL_SYSTEM = 1,
    SPL_POOL_NONE = 2,           // what a non-pool event answers
    // The temporary pool announces no change itself; whoever writes an
    // entry another part waits on (the remote set-out's 24 and 34) says so.
    SPL_POOL_TEMPORARY = 3,
};

// Unit kind of a system value.
enum SPL_UNIT : int32_t
{
    SPL_UNIT_TEXT = 0,
    SPL_UNIT_ANGLE = 1,
    SPL_UNIT_DISTANCE = 2,
    SPL_UNIT_NUMBER = 3,
    SPL_UNIT_NUMBER2 = 4,
    SPL_UNIT_COORDINATE = 5,
    SPL_UNIT_TEMPERATURE = 6,
    SPL_UNIT_PRESSURE = 7,
    SPL_UNIT_HZ_DIRECTION = 8,
};

// Which value of a system value is meant.
enum VALUE_RELATION : int32_t
{
    VALUE_CURRENT = 22,
    VALUE_LAST_MEASUREMENT = 23,
};

// Enumerations of the sensor manager that pass through unchanged; their
// values belong to the sensors.
enum TMC_MEASURE_PRG : int32_t
{
};
enum TMC_INCLINE_MODE : int32_t
{
};
enum TMC_SENSOR_DEVICE : int32_t
{
};
enum TMC_AIM_TYPE : int32_t
{
};

// The firmware components whose versions the start-up checks, one flag
// each (set when the version fits): loader, system, main board, EDM,
// keyboard, display, Bluetooth, WLAN, language.
inline constexpr int FW_COMPONENT_COUNT = 9;

// A firmware version record.
struct FwVersionT
{
    short main = 0;
    short sub = 0;
    short special = 0;
    short build = 0;
    short day = 0;
    short month = 0;
    short year = 0;
};

namespace CMN
{
// The kind of device an upload targets; its values belong to the loaders.
enum DeviceType : int32_t
{
};

// Application events a host may reset; only passes through.
class IAppEvent
{
public:
    enum TypeT : int32_t
    {
    };
};
} // namespace CMN

namespace CSV
{
// A device property asked through HasProperty.
enum SensorTypePropertyT : int32_t
{
    PROPERTY_TOUCH_SCREEN = 22,
    PROPERTY_COLOUR_DISPLAY = 23,
};
} // namespace CSV

// The calibration-data stream kinds; only pass through.
enum CSV_QelmCalDataStreamT : int32_t
{
};
