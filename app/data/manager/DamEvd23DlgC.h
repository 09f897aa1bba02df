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
class SoftkeysAdgC;
class StringAdgC;

// The data manager's edit of a stored fixed point (dialog 7820): the point
// the list stood on, rewritten in place on save (same job, record id and
// type). An id another point of the job has is refused.
class DamEvd23DlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7820;
    static constexpr std::int16_t POINT_FIELD = 7821;
    static constexpr std::int16_t EASTING_FIELD = 7822;
    static constexpr std::int16_t NORTHING_FIELD = 7823;
    static constexpr std::int16_t HEIGHT_FIELD = 7824;
    static constexpr std::int16_t CODE_FIELD = 7825;
    static constexpr std::int16_t SOFTKEYS = 7826;
    static constexpr std::int16_t SOFTKEY_BACK = 7827;
    static constexpr std::int16_t SOFTKEY_SAVE = 7828;
    static constexpr std::int16_t REMARK_FIELD = 7829;
    static constexpr std::int16_t SECOND_HEIGHT_FIELD = 7830;
    static constexpr std::int16_t REMARK_LABEL = 7831;
    static constexpr std::int16_t SECOND_HEIGHT_LABEL = 7832;

    DamEvd23DlgC(DamApplC& application, const FixStringT& jobName);
    ~DamEvd23DlgC() override;
    DamEvd23DlgC(const DamEvd23DlgC&) = delete;
    DamEvd23DlgC& operator=(const DamEvd23DlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    void loadRecord();
    void fillFixedPoint(FSFixedPointC& point);
    void fillMiningPoint(FSUgtFixedPointC& point);
    // The first unflagged record of the type with the point id in the
    // point's job.
    bool findSameId(std::uint8_t itemType, FSRecordRefT& found);
    // True (after box 7085) when another record of the job has the id.
    bool checkDuplicateId();
    // Non-zero when the dialog may go back to the list.
    int validateAndSave();
    int saveRecord();

    FixStringT& pointId() { return m_pointId; }
    FixStringT& code() { return m_code; }
    FixStringT& remark() { return m_remark; }
    double& easting() { return m_easting; }
    double& northing() { return m_northing; }
    double& height() { return m_height; }
    double& secondHeight() { return m_secondHeight; }
    const FixStringT& getPointJob() const { return m_pointJob; }
    std::int32_t getRemarkState() const;
    const FSRecordRefT& getRecordRef() const { return m_ref; }

private:
    void onUserCommand(CommandC*& command);
    CommandC* backToList();
    // The values an ordinary and a mining point share.
    void takePoint(const FSFixedPointC& point);
    void putPoint(FSFixedPointC& point) const;

    DamApplC& m_application;
    FSRecordRefT m_ref;
    FixStringT m_listJobName;
    FixStringT m_pointJob;
    FixStringT m_loadedPointId;
    FixStringT m_pointId;
    FixStringT m_code;
    FixStringT m_remark;
    FixStringT m_remarkLabel;
    FixStringT m_secondHeightLabel;
    double m_easting;
    double m_northing;
    double m_height;
    double m_secondHeight;
    bool m_changed;
    UserCmdC m_command;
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
};
