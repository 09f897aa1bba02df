#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSRecordRefT.h"

class CoordinateAdgC;
class DamApplC;
class DistanceAdgC;
class FSFixedPointC;
class FSUgtFixedPointC;
class PointNoAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The data manager's new fixed point (dialog 7165): one point after the
// other into the chosen job. An id the job holds shows that point's values;
// storing it again asks before the old point is replaced. After a store the
// id moves on to the next one and the other values stay for the next point.
class DamEvd22DlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7165;
    static constexpr std::int16_t JOB_FIELD = 7166;
    static constexpr std::int16_t POINT_FIELD = 7167;
    static constexpr std::int16_t EASTING_FIELD = 7168;
    static constexpr std::int16_t NORTHING_FIELD = 7169;
    static constexpr std::int16_t HEIGHT_FIELD = 7170;
    static constexpr std::int16_t CODE_FIELD = 7171;
    static constexpr std::int16_t SOFTKEYS = 7172;
    static constexpr std::int16_t SOFTKEY_SAVE = 7173;
    static constexpr std::int16_t SOFTKEY_BACK = 7174;
    static constexpr std::int16_t SOFTKEY_MAIN = 7175;
    static constexpr std::int16_t REMARK_FIELD = 7176;
    static constexpr std::int16_t SECOND_HEIGHT_FIELD = 7177;
    static constexpr std::int16_t REMARK_LABEL = 7178;
    static constexpr std::int16_t SECOND_HEIGHT_LABEL = 7179;

    DamEvd22DlgC(DamApplC& application, const FixStringT& jobName);
    ~DamEvd22DlgC() override;
    DamEvd22DlgC(const DamEvd22DlgC&) = delete;
    DamEvd22DlgC& operator=(const DamEvd22DlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    bool isChanged() const;
    // The point of type 18 (or 56) with the entered id in the job, loaded.
    bool findFixedPoint(FSFixedPointC& point);
    bool findMiningPoint(FSUgtFixedPointC& point);
    void loadFixedPoint(const FSFixedPointC& point);
    void loadMiningPoint(const FSUgtFixedPointC& point);
    void lookUpPointId();
    void save();
    // False when nothing was stored.
    bool storeFixedPoint();
    bool storeMiningPoint();

    FixStringT& jobName() { return m_jobName; }
    FixStringT& pointId() { return m_pointId; }
    FixStringT& code() { return m_code; }
    FixStringT& remark() { return m_remark; }
    double& easting() { return m_easting; }
    double& northing() { return m_northing; }
    double& height() { return m_height; }
    double& secondHeight() { return m_secondHeight; }

private:
    // The values as they are now count as unchanged.
    void keepCopy();
    void onKey(std::int32_t key, CommandC*& command);
    void onUserCommand(CommandC*& command);
    // True when the operator lets the changes go (or there are none).
    bool mayLeave();
    CommandC* backToList();
    bool store(std::uint8_t itemType);

    DamApplC& m_application;
    FixStringT m_jobName;
    FixStringT m_pointId;
    FixStringT m_code;
    FixStringT m_remark;
    FixStringT m_remarkLabel;
    FixStringT m_secondHeightLabel;
    double m_easting;
    double m_northing;
    double m_height;
    double m_secondHeight;
    FixStringT m_copyPointId;
    FixStringT m_copyCode;
    FixStringT m_copyRemark;
    double m_copyEasting;
    double m_copyNorthing;
    double m_copyHeight;
    double m_copySecondHeight;
    UserCmdC m_command;
    SelectionListAdgC* m_jobField;
    PointNoAdgC* m_pointField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_northingField;
    DistanceAdgC* m_heightField;
    StringAdgC* m_codeField;
    PointNoAdgC* m_remarkField;
    DistanceAdgC* m_secondHeightField;
    StringAdgC* m_remarkLabelField;
    StringAdgC* m_secondHeightLabelField;
    SoftkeysAdgC* m_softkeys;
    FSJobIteratorC m_jobs;
    bool m_activated;
    bool m_mining;
};
