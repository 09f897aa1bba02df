#include "devices/gnss/GnssBuilderTableC.h"

#include <cstring>

#include "devices/gnss/NmeaChecksum.h"

namespace
{
const unsigned char GNSS_TYPE_SET = 1;
const unsigned char GNSS_TYPE_QUERY = 2;

int gnssFinish(GnssSentenceBufferT& owner, std::string body)
{
    appendNmeaChecksum(body);
    std::memset(owner.text, 0, sizeof owner.text);
    std::memcpy(owner.text, body.data(), body.size() < sizeof owner.text ? body.size() : sizeof owner.text - 1);
    return 1;
}

int gnssBuild(GnssSentenceBufferT& owner, unsigned char type, const char* set, const char* query)
{
    const char* body = type == GNSS_TYPE_SET ? set : type == GNSS_TYPE_QUERY ? query : "";
    return gnssFinish(owner, body);
}
} // namespace

int buildGnssConfigSentence(GnssSentenceBufferT& owner, const std::string&, unsigned char type)
{
    return gnssBuild(owner, type, "$PQRVS,CNF,base", "$PQRVQ,CNF,0,200");
}

int buildGnssInfoQuery(GnssSentenceBufferT& owner, const std::string&, unsigned char type)
{
    // Information is only ever queried: a set has no body.
    return gnssBuild(owner, type, "", "$PQRVQ,INF,0,200,0,5");
}

int buildGnssControlSentence(GnssSentenceBufferT& owner, const std::string&, unsigned char type)
{
    return gnssBuild(owner, type, "$PQRVS,CTL,128,0", "$PQRVQ,CTL,0,200,128");
}

GnssBuilderTableC::GnssBuilderTableC()
{
    m_builders["INF"] = buildGnssInfoQuery;
    m_builders["CNF"] = buildGnssConfigSentence;
    m_builders["CTL"] = buildGnssControlSentence;
}

GnssBuilderT GnssBuilderTableC::find(const std::string& key) const
{
    auto it = m_builders.find(key);
    return it == m_builders.end() ? nullptr : it->second;
}

int callGnssBuilder(const GnssBuilderTableC& table, GnssSentenceBufferT& owner, const std::string& key,
                    unsigned char type)
{
    GnssBuilderT builder = table.find(key);
    return builder == nullptr ? 0 : builder(owner, key, type);
}
