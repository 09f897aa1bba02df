#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DistanceAdgC;
class PointNoAdgC;
class PtSrchC;
class SoftkeysAdgC;

// The height of a fixed point (dialog 8330): opens on the stored fixed
// point of the id (the job's first with an empty id) and stores it again
// with the new height, keeping its easting, northing and code; a mining
// fixed point becomes a plain one.
class PtSrchHeightEntryDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8330;
    static constexpr std::int16_t POINT_FIELD = 8331;
    static constexpr std::int16_t HEIGHT_FIELD = 8332;
    static constexpr std::int16_t SOFTKEYS = 8333;
    static constexpr std::int16_t SOFTKEY_STORE = 8334;
    static constexpr std::int16_t SOFTKEY_END = 8335;

    explicit PtSrchHeightEntryDlgC(PtSrchC& search);
    ~PtSrchHeightEntryDlgC() override;
    PtSrchHeightEntryDlgC(const PtSrchHeightEntryDlgC&) = delete;
    PtSrchHeightEntryDlgC& operator=(const PtSrchHeightEntryDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    void save(CommandC*& command);

    FixStringT& pointId() { return m_pointId; }
    double& height() { return m_height; }
    double getEasting() const { return m_easting; }
    double getNorthing() const { return m_northing; }
    const FixStringT& getCode() const { return m_code; }
    const FixStringT& getJobName() const { return m_jobName; }

private:
    void loadValues();

    PtSrchC& m_search;
    FixStringT m_jobName;
    FixStringT m_pointId;
    FixStringT m_code;
    double m_easting;
    double m_northing;
    double m_height;
    UserCmdC m_softkeyCommand;
    PointNoAdgC* m_pointField;
    DistanceAdgC* m_heightField;
    SoftkeysAdgC* m_softkeys;
};
