/*
 * Keeps a table of message-queue writers, each registered for either power or device events, and
 * copies an event's record into the queues it matches. Both request functions open the named queue
 * through openWriter and store the entry with add; the matching stop function hands the resulting
 * id to remove. Both broadcasts build the complete record first, then hold the table's mutex while
 * writing it to the matching queues. The same mutex covers the id counter and the check for taken
 * records.
 */
#include "platform/Notifications.h"

#include "platform/MsgQueueC.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace plat
{
namespace
{
struct RegistrationT
{
    MsgQueueC writer;
    uint32_t flags = 0;
    uint8_t guid[16] = {};
    bool power = false;
};

struct RegistryT
{
    std::mutex mutex;
    std::map<uint32_t, RegistrationT> entries;
    // Counting starts at 1 because the request functions return 0 for a refused registration.
    uint32_t nextId = 1;
};

// Allocated once and never deleted, so a thread still broadcasting while static destructors run
// finds a live table.
RegistryT& registry()
{
    static RegistryT* s_registry = new RegistryT;
    return *s_registry;
}

void putLe32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = uint8_t(v >> (8 * i));
}

// Stores the low byte of each character first. out must already hold at + 2 * name.size() bytes,
// which both broadcasts ensure by cutting the name to the record.
void putName(std::vector<uint8_t>& out, size_t at, std::u16string_view name)
{
    for (size_t i = 0; i < name.size(); ++i)
    {
        out[at + 2 * i] = uint8_t(name[i]);
        out[at + 2 * i + 1] = uint8_t(name[i] >> 8);
    }
}

// Opens a write handle on an existing named queue; an empty handle otherwise.
MsgQueueC openWriter(const std::string& queueName)
{
    if (queueName.empty())
        return {};
    bool existed = false;
    MsgQueueC writer = MsgQueueC::create(queueName, 0, 1, false, &existed);
    // A queue that did not exist before has no reader behind it, so its handle is closed and the
    // callers' isValid check refuses the registration.
    if (!existed)
        writer.close();
    return writer;
}

uint32_t add(RegistrationT entry)
{
    RegistryT& reg = registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    uint32_t id = reg.nextId++;
    reg.entries.emplace(id, std::move(entry));
    return id;
}

// The kind must match too: a power id passed to stopDeviceNotifications removes nothing and gives
// false, as an unknown id does.
bool remove(uint32_t id, bool power)
{
    RegistryT& reg = registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    auto it = reg.entries.find(id);
    if (it == reg.entries.end() || it->second.power != power)
        return false;
    reg.entries.erase(it);
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

// out is written only once the whole text has passed, so a refused text leaves it unchanged.
bool parseGuid(const std::string& text, uint8_t out[16])
{
    // {DDDDDDDD-DDDD-DDDD-DDDD-DDDDDDDDDDDD}: the first three groups are
    // stored little-endian, the last eight bytes in order.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return false;
    std::string hex;
    for (size_t i = 1; i + 1 < text.size(); ++i)
    {
        char c = text[i];
        if (i == 9 || i == 14 || i == 19 || i == 24)
        {
            if (c != '-')
                return false;
            continue;
        }
        if (hexValue(c) < 0)
            return false;
        hex.push_back(c);
    }
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = uint8_t(hexValue(hex[2 * i]) << 4 | hexValue(hex[2 * i + 1]));
    // Source index for each output byte: "169E1941-04CE-4690" is stored as 41 19 9E 16, CE 04, 90
    // 46.
    const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < 16; ++i)
        out[i] = bytes[order[i]];
    return true;
}

uint32_t requestPowerNotifications(const std::string& queueName, uint32_t flags)
{
    RegistrationT entry;
    entry.writer = openWriter(queueName);
    if (!entry.writer.isValid())
        return 0;
    entry.flags = flags;
    entry.power = true;
    return add(std::move(entry));
}

bool stopPowerNotifications(uint32_t registration)
{
    return remove(registration, true);
}

int broadcastPowerNotification(uint32_t message, uint32_t flags, std::u16string_view stateName)
{
    // The name has no terminator here: "off" gives 6 name bytes and an 18-byte record. Longer
    // names are cut at 636 bytes, 318 characters.
    size_t nameBytes = std::min<size_t>(stateName.size() * 2, POWER_BROADCAST_MAX - 12);
    std::vector<uint8_t> record(12 + nameBytes, 0);
    putLe32(record, 0, message);
    putLe32(record, 4, flags);
    putLe32(record, 8, uint32_t(nameBytes));
    putName(record, 12, stateName.substr(0, nameBytes / 2));

    RegistryT& reg = registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    int written = 0;
    for (auto& [id, entry] : reg.entries)
    {
        // The registration's flags select by message bit; the flags argument only travels in the
        // record.
        if (!entry.power || (entry.flags & message) == 0)
            continue;
        if (entry.writer.write(record.data(), uint32_t(record.size()), 0) == MsgQueueResultT::Ok)
            ++written;
    }
    return written;
}

bool powerNotificationsTaken()
{
    RegistryT& reg = registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    for (auto& [id, entry] : reg.entries)
        if (entry.power && entry.writer.messageCount() != 0)
            return false;
    return true;
}

uint32_t requestDeviceNotifications(const std::string& guid, const std::string& queueName)
{
    RegistrationT entry;
    if (!parseGuid(guid, entry.guid))
        return 0;
    entry.writer = openWriter(queueName);
    if (!entry.writer.isValid())
        return 0;
    return add(std::move(entry));
}

bool stopDeviceNotifications(uint32_t registration)
{
    return remove(registration, false);
}

int broadcastDeviceNotification(const std::string& guid, bool attached, std::u16string_view name)
{
    uint8_t classId[16];
    if (!parseGuid(guid, classId))
        return 0;
    // Room for a terminating zero is counted in: a two-character name gives 6 name bytes, the last
    // two left zero by the vector. A long name is cut to 131 characters so that the zero still
    // fits into the 264 bytes.
    size_t nameBytes = std::min<size_t>((name.size() + 1) * 2, DEVICE_DETAIL_MAX - 28);
    std::vector<uint8_t> record(28 + nameBytes, 0);
    std::memcpy(record.data(), classId, 16);
    putLe32(record, 20, attached ? 1 : 0);
    putLe32(record, 24, uint32_t(nameBytes));
    putName(record, 28, name.substr(0, nameBytes / 2 - 1));

    RegistryT& reg = registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    int written = 0;
    for (auto& [id, entry] : reg.entries)
    {
        if (entry.power || std::memcmp(entry.guid, classId, 16) != 0)
            continue;
        if (entry.writer.write(record.data(), uint32_t(record.size()), 0) == MsgQueueResultT::Ok)
            ++written;
    }
    return written;
}

} // namespace plat
