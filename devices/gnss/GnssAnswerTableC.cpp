#include "devices/gnss/GnssAnswerTableC.h"

#include <cstdlib>

namespace
{
bool gnssIsAck(const std::string& type)
{
    return type.compare(0, 3, "ACK") == 0;
}

// 1 for an acknowledgement whose first field is 0; fields may be empty.
int gnssAckResult(const std::string& type, const FieldListC& fields)
{
    int flag = 0;
    readGnssAckCode(type, fields.empty() ? nullptr : fields[0], flag);
    return flag;
}
} // namespace

int readGnssAckCode(const std::string& type, const char* firstField, int& flag)
{
    if (!gnssIsAck(type))
        return 0;
    char* end = nullptr;
    const long number = firstField != nullptr ? std::strtol(firstField, &end, 10) : 1;
    // A field without a number is not the 0 of success.
    flag = firstField != nullptr && end != firstField && number == 0 ? 1 : 0;
    return 1;
}

int handleGnssConfigAnswer(const GnssAnswerTableC&, const std::string& type, const FieldListC& fields)
{
    return gnssIsAck(type) ? gnssAckResult(type, fields) : 1;
}

int handleGnssInfoAnswer(const GnssAnswerTableC&, const std::string& type, const FieldListC& fields)
{
    if (gnssIsAck(type))
        return gnssAckResult(type, fields);
    return fields.size() < GNSS_INFO_FIELDS ? 0 : 1;
}

int handleBestPosLog(const GnssAnswerTableC&, const std::string&, const FieldListC&)
{
    return 1;
}

GnssAnswerTableC::GnssAnswerTableC()
{
    m_handlers["INF"] = handleGnssInfoAnswer;
    m_handlers["CNF"] = handleGnssConfigAnswer;
    m_handlers["BESTPOS"] = handleBestPosLog;
}

GnssHandlerT GnssAnswerTableC::find(const std::string& key) const
{
    auto it = m_handlers.find(key);
    return it == m_handlers.end() ? nullptr : it->second;
}

int parseGnssLine(const GnssAnswerTableC& table, const std::string& type, const FieldListC& fields)
{
    const std::string key = gnssIsAck(type) ? (type.size() > 4 ? type.substr(4) : std::string()) : type;
    GnssHandlerT handler = table.find(key);
    return handler == nullptr ? 0 : handler(table, type, fields);
}
