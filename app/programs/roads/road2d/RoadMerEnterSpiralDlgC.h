/*
 * Declares the dialog that locates points against a spiral and owns the graph showing them.
 */
#pragma once
#include <cstdint>

#include "app/programs/roads/road2d/RoadBaseMeaDlgC.h"

class SpiralGraphAdgC;

// Road 2D, dialog 16234: points located against a spiral, with the plan of
// the spiral, the point and the instrument (16235).
class RoadMerEnterSpiralDlgC : public RoadBaseMeaDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16234;
    // Base for the adget offsets, separate from the dialog's own id: the softkey bar, offset 29,
    // is 16219.
    static constexpr std::int16_t BASE_ID = 16190;
    static constexpr std::int16_t GRAPH = 16235;

    explicit RoadMerEnterSpiralDlgC(RoadApplC* application);
    ~RoadMerEnterSpiralDlgC() override;
    RoadMerEnterSpiralDlgC(const RoadMerEnterSpiralDlgC&) = delete;
    RoadMerEnterSpiralDlgC& operator=(const RoadMerEnterSpiralDlgC&) = delete;

    bool isUsable() const override;
    void measureAndRecord(CommandC*& command) override;

    double getStationAlong() const { return m_stationAlong; }
    double getStationAcross() const { return m_stationAcross; }
    SpiralGraphAdgC* getGraph() const { return m_graph; }

private:
    // The graph holds the addresses of these four members, so they must outlive it.
    double m_stationAlong;
    double m_stationAcross;
    std::int32_t m_startKind;
    std::int32_t m_endKind;
    // Owned; deleted in the destructor after hide().
    SpiralGraphAdgC* m_graph;
};
