#pragma once
// What the tests of the construction program in its own application share:
// no site kept from an earlier run, the reflector aimed at a point seen
// from the scene's station, digits typed into a field and an id as text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "../../survey/SurveyFixture.h"
#include "app/framework/FixStringT.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"

namespace constructiontest
{
struct CnsXyzT
{
    double e, n, h;
};

class ConstructionFixture : public survey::SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        for (unsigned short id = 434; id <= 439; ++id)
            ASSERT_EQ(devSetSysValue(id, 0.0, false), 0);
    }
    // The reflector at a point seen from the station; the circle reads the
    // azimuths of the system the station is given in.
    void aimAt(const CnsXyzT& p)
    {
        const double de = p.e - m_station.e;
        const double dn = p.n - m_station.n;
        double hz = std::atan2(de, dn);
        if (hz < 0.0)
            hz += 2.0 * 3.141592653589793;
        m_observation->values[21] = hz;
        m_observation->values[32] = std::hypot(de, dn);
        m_observation->values[33] = p.h - m_station.h;
        m_observation->values[81] = p.e;
        m_observation->values[82] = p.n;
        m_observation->values[83] = p.h;
    }
    // The digits, sign and point typed into the field and committed.
    void type(std::int16_t field, const char* digits)
    {
        ASSERT_TRUE(top()->focusById(field)) << field;
        for (const char* c = digits; *c != '\0'; ++c)
        {
            const std::int32_t code = *c == '.' ? KEY_POINT : *c == '-' ? KEY_MINUS : KEY_0 + (*c - '0');
            draw();
            deliver(new KeyEvtC(code, static_cast<char16_t>(*c)));
        }
        boxesOf([&] { deliverKey(KEY_ENTER); });
    }
    static std::string idOf(const FixStringT& id)
    {
        char out[64] = {};
        id.toNarrow(out, sizeof out);
        return out;
    }

    CnsXyzT m_station{7.0, -12.0, 0.4};
};
} // namespace constructiontest
