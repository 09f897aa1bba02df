#pragma once
#include <cstdint>

#include "app/programs/roads/road2d/RoadBaseMeaDlgC.h"

class RefArcGraphAdgC;

// Road 2D, dialog 16232: points located against a curve, with the plan of
// the arc, its centre, the point and the instrument (16233).
class RoadMerEnterCurveDlgC : public RoadBaseMeaDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16232;
    static constexpr std::int16_t BASE_ID = 16190;
    static constexpr std::int16_t GRAPH = 16233;

    explicit RoadMerEnterCurveDlgC(RoadApplC* application);
    ~RoadMerEnterCurveDlgC() override;
    RoadMerEnterCurveDlgC(const RoadMerEnterCurveDlgC&) = delete;
    RoadMerEnterCurveDlgC& operator=(const RoadMerEnterCurveDlgC&) = delete;

    bool isUsable() const override;
    void measureAndRecord(CommandC*& command) override;

    RefArcGraphAdgC* getGraph() const { return m_graph; }

private:
    double m_further[2];
    double m_radius;
    double m_length;
    std::int32_t m_kinds[3];
    RefArcGraphAdgC* m_graph;
};
