#pragma once
#include <map>
#include <string>

#include "devices/remote/FieldListC.h"

// The handlers of the GNSS receiver's answers, by answer type ("INF",
// "CNF", "BESTPOS"; an acknowledgement "ACK,<type>" goes to the handler of
// the type acknowledged). Handlers keep nothing: 1 accepted, 0 not.
class GnssAnswerTableC;
using GnssHandlerT = int (*)(const GnssAnswerTableC& table, const std::string& type, const FieldListC& fields);

int handleGnssInfoAnswer(const GnssAnswerTableC& table, const std::string& type, const FieldListC& fields);
int handleGnssConfigAnswer(const GnssAnswerTableC& table, const std::string& type, const FieldListC& fields);
int handleBestPosLog(const GnssAnswerTableC& table, const std::string& type, const FieldListC& fields);

// For a type beginning "ACK": flag := 1 when the first field's number is 0
// (else 0), result 1; otherwise 0 and the flag untouched. A missing first
// field reads as no number (flag 0).
int readGnssAckCode(const std::string& type, const char* firstField, int& flag);

// An information answer carries at least this many fields.
inline constexpr size_t GNSS_INFO_FIELDS = 13;

class GnssAnswerTableC
{
public:
    GnssAnswerTableC();
    GnssHandlerT find(const std::string& key) const;

private:
    std::map<std::string, GnssHandlerT> m_handlers;
};

// The handler of the type's key (the type without "ACK," for an
// acknowledgement) with the whole type; 0 for a type without a handler.
int parseGnssLine(const GnssAnswerTableC& table, const std::string& type, const FieldListC& fields);
