#pragma once
// Field tokens of stored records ("d:" and the 16 hex digits of a double's
// bits, "i:" and an integer, "t:" and a text) and the case table type: what
// the round-trip tests compare and what the independent reader is checked
// against.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/TimeStampT.h"
#include "app/storage/FSFieldbookItemC.h"
#include "app/storage/FSItemC.h"
#include "platform/CoreTypes.h"

namespace recordcases
{

using TokensT = std::vector<std::string>;

inline std::string tokD(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    char buf[32];
    std::snprintf(buf, sizeof buf, "d:%016llx", static_cast<unsigned long long>(bits));
    return buf;
}
inline std::string tokI(long long v)
{
    return "i:" + std::to_string(v);
}
inline std::string tokT(const char* t)
{
    return std::string("t:") + (t != nullptr ? t : "(null)");
}
inline std::string tokLink(const FSRecordRefT& r)
{
    return tokI(r.isValid() ? (r.key & FSRecordRefT::ROW_MASK) : -1);
}

// Distinct values for one record: every call gives a new one.
struct SeqT
{
    int k;
    int i = 0;
    double d() { return k * 1000.0 + (++i) + 0.125; }
    std::string t() { return "R" + std::to_string(k) + "F" + std::to_string(++i); }
    int n(int modulo) { return (k * 7 + (++i)) % modulo; }
};

struct CaseT
{
    const char* name;
    uint8_t type;
    int contentType; // 1 fieldbook (job name set), 2 fixed points, 3 code list, 4 alignment
    // Plain functions, not std::function: the table has some hundred cases,
    // and a std::function of each lambda was most of its compile time.
    std::unique_ptr<FSItemC> (*make)();
    void (*fill)(FSItemC&, SeqT&);
    TokensT (*tokens)(FSItemC&); // fields after the fieldbook header
    const char* defaults;        // tokens of a new object, blank-separated
};

// The make function of a case: a new object of the record class T.
template <class T>
std::unique_ptr<FSItemC> makeRecord()
{
    return std::make_unique<T>();
}

template <class T>
T& as(FSItemC& item)
{
    return dynamic_cast<T&>(item);
}

inline void header(TokensT& out, FSItemC& item)
{
    auto* fb = dynamic_cast<FSFieldbookItemC*>(&item);
    if (fb == nullptr)
        return;
    out.push_back(tokI(fb->getTimeStamp().getSeconds()));
    out.push_back(tokI(fb->getAppId()));
    out.push_back(tokI(fb->getAppSubId()));
}

// All stored fields in blob order, the item type first.
inline TokensT allTokens(const CaseT& c, FSItemC& item)
{
    TokensT out{tokI(item.getItemType())};
    header(out, item);
    for (auto& t : c.tokens(item))
        out.push_back(t);
    return out;
}

inline std::string join(const TokensT& tokens)
{
    std::string s;
    for (const auto& t : tokens)
        s += (s.empty() ? "" : " ") + t;
    return s;
}

// Defaults strings use "Z" for 0.0, "I" for INVALID_DOUBLE, "E" for the
// empty text, plain numbers for integers.
inline std::string expandDefaults(const char* defaults)
{
    TokensT out;
    std::string word;
    auto flush = [&] {
        if (word.empty())
            return;
        if (word.find(':') != std::string::npos)
            out.push_back(word);
        else if (word == "Z")
            out.push_back(tokD(0.0));
        else if (word == "I")
            out.push_back(tokD(INVALID_DOUBLE));
        else if (word == "E")
            out.push_back(tokT(""));
        else
            out.push_back("i:" + word);
        word.clear();
    };
    for (const char* p = defaults; *p; ++p)
    {
        if (*p == ' ')
            flush();
        else
            word += *p;
    }
    flush();
    return join(out);
}

template <class T>
void fillPointId(T& r, SeqT& s)
{
    r.setPointId(s.t().c_str());
}

inline void stampHeader(FSItemC& item, SeqT& s)
{
    if (auto* fb = dynamic_cast<FSFieldbookItemC*>(&item))
    {
        fb->setTimeStamp(TimeStampT::fromDate(2024, 3, 1 + s.n(28), 10, 20, 30));
        fb->setAppId(static_cast<uint8_t>(100 + s.n(100)));
        fb->setAppSubId(static_cast<uint8_t>(s.n(50)));
    }
}

} // namespace recordcases
