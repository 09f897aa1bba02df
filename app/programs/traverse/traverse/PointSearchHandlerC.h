#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/services/PointLookupC.h"

class CommandC;

// Lets a traverse dialog hand the choice of a point to the point search and
// take the chosen point back: every point of the job, the id the dialog
// holds, or the coordinate entry of the search for that id. A search never
// measures on: distance tracking off, the last distance is cleared first.
class PointSearchHandlerC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 89;
    static constexpr std::int32_t ITEM_FILTER = 1;
    static constexpr std::int16_t COORDINATE_ENTRY = 8315;

    PointSearchHandlerC();
    virtual ~PointSearchHandlerC();

    virtual void searchAllPoints(CommandC*& command);
    virtual void searchPoint(CommandC*& command);
    virtual void enterPointCoordinates(CommandC*& command);
    virtual void onPointIdEntered(CommandC*& command);
    // After the search: the found record's item type, id, northing, easting
    // and (when asked) height; true only when both plan coordinates are
    // there. Northing before easting.
    virtual bool takeSearchResult(std::uint8_t& itemType, FixStringT& pointId, double& northing, double& easting,
                                  double* height);
    virtual void onPointTaken(std::uint8_t itemType, const FixStringT& pointId, double northing, double easting,
                              double height);

    bool isSearchStarted() const { return m_searchStarted; }
    void clearSearchStarted() { m_searchStarted = false; }
    FixStringT& getHandlerPointId() { return m_pointId; }
    PointLookupC& getLookup() { return m_lookup; }

private:
    void startSearch(CommandC*& command, bool directEntry, bool allPoints);

    PointLookupC m_lookup;
    bool m_searchStarted;
    FixStringT m_pointId;
};
