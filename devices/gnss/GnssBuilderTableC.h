#pragma once
#include <cstddef>
#include <map>
#include <string>

// The sentence builders of the GNSS receiver's commands, by key ("CNF",
// "INF", "CTL"). A builder writes its sentence, checksum and CR LF
// included, into the owner's buffer (cleared first) and returns 1. Type 1
// sets, 2 queries; any other type has no body (only "*00\r\n").
struct GnssSentenceBufferT
{
    static constexpr size_t SIZE = 256;
    char text[SIZE] = {};
};

using GnssBuilderT = int (*)(GnssSentenceBufferT& owner, const std::string& key, unsigned char type);

int buildGnssConfigSentence(GnssSentenceBufferT& owner, const std::string& key, unsigned char type);
int buildGnssInfoQuery(GnssSentenceBufferT& owner, const std::string& key, unsigned char type);
int buildGnssControlSentence(GnssSentenceBufferT& owner, const std::string& key, unsigned char type);

class GnssBuilderTableC
{
public:
    GnssBuilderTableC();
    // Null for a key without a builder.
    GnssBuilderT find(const std::string& key) const;

private:
    std::map<std::string, GnssBuilderT> m_builders;
};

// The key's builder into owner; 0 (owner unchanged) for a key not in the table.
int callGnssBuilder(const GnssBuilderTableC& table, GnssSentenceBufferT& owner, const std::string& key,
                    unsigned char type);
