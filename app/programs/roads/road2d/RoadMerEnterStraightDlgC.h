/*
 * Extends the measuring base dialog for a straight as the reference element. It keeps the values
 * along and across the line and the graph pointer behind read-only getters, and overrides the
 * usability check and the measure-and-record step.
 */
#pragma once
#include <cstdint>

#include "app/programs/roads/road2d/RoadBaseMeaDlgC.h"

class RefLineGraphAdgC;

// Road 2D, dialog 16230: points located against a straight, with the plan
// of the line, the point and the instrument (16231).
class RoadMerEnterStraightDlgC : public RoadBaseMeaDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16230;
    static constexpr std::int16_t BASE_ID = 16190;
    static constexpr std::int16_t GRAPH = 16231;

    explicit RoadMerEnterStraightDlgC(RoadApplC* application);
    ~RoadMerEnterStraightDlgC() override;
    // Not copyable, since a copy would hold the same m_graph pointer as the original.
    RoadMerEnterStraightDlgC(const RoadMerEnterStraightDlgC&) = delete;
    RoadMerEnterStraightDlgC& operator=(const RoadMerEnterStraightDlgC&) = delete;

    bool isUsable() const override;
    void measureAndRecord(CommandC*& command) override;

    double getStationAlong() const { return m_stationAlong; }
    double getStationAcross() const { return m_stationAcross; }
    RefLineGraphAdgC* getGraph() const { return m_graph; }

private:
    double m_stationAlong;
    double m_stationAcross;
    std::int32_t m_startKind;
    std::int32_t m_endKind;
    RefLineGraphAdgC* m_graph;
};
