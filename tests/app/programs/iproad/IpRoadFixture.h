#pragma once
// The fixture of the intersection-point road tests: the survey's fixture
// (real job files, pools, boxes, a main object) and principal points
// stored into the fixed-point job of the current job's name ("SITE").
#include <gtest/gtest.h>

#include <cstdio>

#include "SurveyFixture.h"
#include "app/programs/iproad/RodDataC.h"
#include "app/storage/FSPrincipalPTC.h"

namespace iproadtest
{
inline constexpr double STRAIGHT = 99999999.999;

// A principal point: chainage (its name, "%.3f"), kind, northing, easting,
// signed radius.
struct PrincipalT
{
    double chainage;
    int kind;
    double northing;
    double easting;
    double radius;
};

inline void storePrincipal(const PrincipalT& p, const char* job = "SITE", int number = 1)
{
    FSPrincipalPTC point;
    char name[32] = {};
    std::snprintf(name, sizeof name, "%.3f", p.chainage);
    point.setPointId(name);
    point.setElementKind(p.kind);
    point.setValue1(p.easting);
    point.setValue2(p.northing);
    point.setValue3(p.radius);
    point.setNumber(static_cast<std::int16_t>(number));
    ASSERT_TRUE(point.setOwnJobName(job));
    ASSERT_TRUE(point.store()) << name;
}

class IpRoadFixture : public survey::SurveyFixture
{
protected:
    void storeRoad(std::initializer_list<PrincipalT> points, const char* job = "SITE")
    {
        for (const PrincipalT& p : points)
            storePrincipal(p, job);
    }
};
} // namespace iproadtest
