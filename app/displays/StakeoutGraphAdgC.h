#pragma once
#include "app/displays/GraphicAdgC.h"
#include "app/displays/StakeoutGraphDataT.h"

// The stake-out graph's field (kind 63): the record the dialog binds, and
// the six results of its last computation.
class StakeoutGraphAdgC : public GraphicAdgC
{
public:
    static constexpr std::int32_t KIND = 63;

    explicit StakeoutGraphAdgC(std::int16_t id);
    ~StakeoutGraphAdgC() override;

    StakeoutGraphDataT& getData() { return m_data; }
    // After each change of the bound values, before the redraw.
    void computeGraph() { m_data.compute(); }

    double getDirectionDiff() const { return m_data.getDirectionDiff(); }
    double getDistanceDiff() const { return m_data.getDistanceDiff(); }
    double getLongitudinalOffset() const { return m_data.getLongitudinalOffset(); }
    double getTransversalOffset() const { return m_data.getTransversalOffset(); }
    double getHeightDiff() const { return m_data.getHeightDiff(); }
    double getRadialOffset() const { return m_data.getRadialOffset(); }

private:
    StakeoutGraphDataT m_data;
};
