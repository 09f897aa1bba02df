#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "app/storage/FSRecordRefT.h"

class StakeoutCalcC;

// The targets of the backsight check: the orientation target records
// linked to the newest orientation result of the current job, oldest
// first, the position of the one being checked, and the stake-out
// calculation every check is computed with.
class BscTargetListC
{
public:
    static constexpr std::size_t MAX_TARGETS = 21;

    BscTargetListC();
    ~BscTargetListC();
    BscTargetListC(const BscTargetListC&) = delete;
    BscTargetListC& operator=(const BscTargetListC&) = delete;

    // (-1, 0) when the list is empty.
    FSRecordRefT getCurrentRef() const;
    void next();
    void previous();
    std::uint16_t getCount() const { return static_cast<std::uint16_t>(m_targets.size()); }
    std::uint16_t getPosition() const { return m_position; }
    // A valid reference goes to the front; the position stays.
    void addTarget(const FSRecordRefT& ref);
    // Walks the job's targets from the newest back while they load and are
    // linked to the newest orientation result, whatever their sub-id.
    void loadFromJob();
    StakeoutCalcC& getCalc() { return *m_calc; }

private:
    std::vector<FSRecordRefT> m_targets;
    std::uint16_t m_position;
    std::unique_ptr<StakeoutCalcC> m_calc;
};
