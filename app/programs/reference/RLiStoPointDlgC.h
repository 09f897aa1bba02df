#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/reference/RLiStoBaseDlgC.h"
#include "app/programs/reference/RLiStoDefDlgIC.h"
#include "app/services/PointLookupC.h"

class DistanceAdgC;
class PointNoAdgC;
class RLIDataC;
class SoftkeysAdgC;

// The wanted point of the stake-out by along and offset: along, offset and
// height difference against the line, typed or taken from a job point by a
// search. The program takes the values over as it leaves the step; after a
// recorded point the dialog starts from the previous point's values.
class RLiStoDefDlgC : public UserDialogAdgC, public RLiStoDefDlgIC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5660;
    static constexpr std::int16_t HEIGHT_FIELD = 5665;
    static constexpr std::int16_t SOFTKEY_BAR = 5680;
    static constexpr std::int16_t KEY_ZERO = 5683;
    static constexpr std::int16_t KEY_SEARCH_ALL = 5684;
    static constexpr std::int16_t KEY_SEARCH = 5685;
    static constexpr std::int16_t KEY_SEARCH_TAKEN = 5686;

    explicit RLiStoDefDlgC(RLIDataC& data);
    ~RLiStoDefDlgC() override;
    RLiStoDefDlgC(const RLiStoDefDlgC&) = delete;
    RLiStoDefDlgC& operator=(const RLiStoDefDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    bool isSearchStarted() const override { return m_searchStarted != 0; }
    void clearSearchStarted() override { m_searchStarted = 0; }
    PointLookupC& lookup() override { return m_lookup; }
    FixStringT& pointId() override { return m_pointId; }
    double getAlong() const override { return m_along; }
    double getOffset() const override { return m_offset; }
    double getHeightDiff() const override { return m_heightDiff; }

    // As typed into the fields.
    void setValues(double along, double offset, double heightDiff);
    bool isHeightSkipped() const;

private:
    void search(CommandC*& command, const FixStringT& pattern, bool taken);

    RLIDataC& m_data;
    UserCmdC m_command;
    FixStringT m_pointId;
    PointLookupC m_lookup;
    double m_along;
    double m_offset;
    double m_heightDiff;
    double m_reflector;
    std::uint8_t m_searchStarted;
    PointNoAdgC* m_idField;
    DistanceAdgC* m_alongField;
    DistanceAdgC* m_offsetField;
    DistanceAdgC* m_heightField;
    DistanceAdgC* m_reflectorField;
    SoftkeysAdgC* m_softkeys;
};

// Stakes out the wanted point of the definition: all five direction words
// shown. Its record softkeys and key 26 take the program back to the
// definition.
class RLiStoMeaDlgC : public RLiStoBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5690;
    static constexpr std::int16_t SOFTKEY_BAR = 5710;

    explicit RLiStoMeaDlgC(RLIDataC& data);
    ~RLiStoMeaDlgC() override;
    RLiStoMeaDlgC(const RLiStoMeaDlgC&) = delete;
    RLiStoMeaDlgC& operator=(const RLiStoMeaDlgC&) = delete;

protected:
    double wantedAlong() const override;
    double wantedOffset() const override;
    double wantedHeightDiff() const override;
    bool storeTarget(const char* pointId) override;
    bool isPointStakeOut() const override { return true; }
};
