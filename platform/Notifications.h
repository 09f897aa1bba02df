#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Power and device notifications into message queues, as the platform's
// power manager and device manager deliver them. A reader creates a named
// queue with read access and registers the name; every broadcast then writes
// one record into each registered queue (never waiting for room: a full
// queue misses that record).
namespace plat
{

// Power broadcast messages.
inline constexpr uint32_t PBT_TRANSITION = 0x01;
inline constexpr uint32_t PBT_RESUME = 0x02;
inline constexpr uint32_t PBT_POWERSTATUSCHANGE = 0x04;
inline constexpr uint32_t PBT_POWERINFOCHANGE = 0x08;
inline constexpr uint32_t POWER_NOTIFY_ALL = 0xFFFFFFFF;

// Power broadcast record: message, flags, length of the name in bytes (each
// 32-bit little-endian), then the system power state name in 16-bit
// characters. At most 648 bytes.
inline constexpr uint32_t POWER_BROADCAST_MAX = 648;
// Device detail record: class GUID (16 bytes), reserved (4), attached flag
// (32-bit, 0 detached), name length in bytes (4), name in 16-bit characters
// from byte 28. At most 292 bytes.
inline constexpr uint32_t DEVICE_DETAIL_MAX = 292;

// The class of FAT file-system volumes.
inline constexpr const char* FATFS_MOUNT_GUID = "{169E1941-04CE-4690-97AC-776187EB67CC}";

// A non-zero registration id, or 0 when the queue name is empty or unknown.
uint32_t requestPowerNotifications(const std::string& queueName, uint32_t flags);
bool stopPowerNotifications(uint32_t registration);
// Delivers one power record to every registered queue whose flags include
// the message; the number of queues written.
int broadcastPowerNotification(uint32_t message, uint32_t flags, std::u16string_view stateName);
// Whether every registered power queue is empty (all records taken).
bool powerNotificationsTaken();

// guid in the text form above; 0 when the queue name or guid is malformed.
uint32_t requestDeviceNotifications(const std::string& guid, const std::string& queueName);
bool stopDeviceNotifications(uint32_t registration);
// A volume of the class was attached or removed; the number of queues written.
int broadcastDeviceNotification(const std::string& guid, bool attached, std::u16string_view name);

// Decoding helpers for readers of the records.
bool parseGuid(const std::string& text, uint8_t out[16]);

} // namespace plat
