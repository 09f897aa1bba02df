#pragma once
// The point search as the station programs see it: notes every search (its
// text and program code) and answers the point the test chose as taken
// from the search (a fixed point); without one it leaves no result. The
// search application it starts does nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/framework/PointSearchIC.h"
#include "app/framework/UserApplicationC.h"
#include "app/services/PointLookupC.h"
#include "app/storage/FSRecordRefT.h"

namespace orientationtest
{
class IdleApplC : public UserApplicationC
{};

class PointSearchD : public PointSearchIC
{
public:
    ApplicationC* createPointSearch(FixStringT* pointId, PseIteratorC*, std::int32_t* result, FSRecordRefT* ref,
                                    std::uint8_t programCode, bool, std::uint8_t* entered, std::int16_t,
                                    bool) override
    {
        char text[64] = {};
        pointId->toNarrow(text, sizeof text);
        texts.push_back(text);
        code = programCode;
        if (answerId.empty())
        {
            *result = PointLookupC::KIND_NONE;
        }
        else
        {
            pointId->assignNarrow(answerId.c_str());
            *ref = answerRef;
            *result = PointLookupC::KIND_SEARCH_FIXED;
            *entered = 1;
        }
        return new IdleApplC();
    }
    int searches() const { return static_cast<int>(texts.size()); }

    std::vector<std::string> texts;
    std::uint8_t code = 0;
    std::string answerId;
    FSRecordRefT answerRef;
};
}  // namespace orientationtest
