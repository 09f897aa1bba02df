#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSJobIteratorC.h"

class ApplicationC;
class CoordinateAdgC;
class DamApplC;
class DistanceAdgC;
class FSFixedPointC;
class FSUgtFixedPointC;
class PointNoAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The data manager's fixed-point list (dialog 7140): one stored fixed point
// at a time, of one job or of all jobs (the all-jobs entry stands between
// the last and the first job), narrowed by a point-id pattern. Left and
// right step the jobs on the job line and the points on the id line; the
// softkeys open the new-point and edit dialogs and the find dialog, which
// replace the list and come back to a new one: what has to survive that is
// kept in the data manager (job, pattern, remembered record).
class DamEvd21DlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7140;
    static constexpr std::int16_t JOB_FIELD = 7141;
    static constexpr std::int16_t POINT_JOB_LABEL = 7142;
    static constexpr std::int16_t POINT_JOB_FIELD = 7143;
    static constexpr std::int16_t PATTERN_FIELD = 7144;
    static constexpr std::int16_t POINT_FIELD = 7145;
    static constexpr std::int16_t EASTING_FIELD = 7146;
    static constexpr std::int16_t NORTHING_FIELD = 7147;
    static constexpr std::int16_t HEIGHT_FIELD = 7148;
    static constexpr std::int16_t CODE_FIELD = 7149;
    static constexpr std::int16_t POSITION_FIELD = 7150;
    static constexpr std::int16_t SOFTKEYS = 7151;
    static constexpr std::int16_t SOFTKEY_NEW = 7152;
    static constexpr std::int16_t SOFTKEY_DELETE = 7153;
    static constexpr std::int16_t SOFTKEY_FIND = 7154;
    static constexpr std::int16_t SOFTKEY_EDIT = 7155;
    static constexpr std::int16_t SOFTKEY_MAIN = 7156;
    static constexpr std::int16_t REMARK_FIELD = 7157;
    static constexpr std::int16_t SECOND_HEIGHT_FIELD = 7158;
    static constexpr std::int16_t REMARK_LABEL = 7159;
    static constexpr std::int16_t SECOND_HEIGHT_LABEL = 7160;

    DamEvd21DlgC(ApplicationC& application, const FixStringT& jobName);
    ~DamEvd21DlgC() override;
    DamEvd21DlgC(const DamEvd21DlgC&) = delete;
    DamEvd21DlgC& operator=(const DamEvd21DlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // True when a job (or the all-jobs entry) could be chosen.
    bool selectStartJob();
    // Runs the query again and shows the record with the key (-1: the one
    // the query starts on); true when a record is shown.
    bool refresh(std::int32_t key);
    void showFixedPoint(const FSFixedPointC& point);
    void showMiningPoint(const FSUgtFixedPointC& point);
    void deletePoint();
    // Left or right on the job line and on the id line (the arrows' work).
    void stepJob(bool left);
    void stepPoint(bool left);

    // "%d/%d", or "-/-" when that takes ten characters or more.
    static void formatPosition(int position, int count, FixStringT& text);

    const FixStringT& getJobName() const { return m_jobName; }
    const FixStringT& getPattern() const { return m_pattern; }
    FixStringT& pattern() { return m_pattern; }
    const FixStringT& getPointId() const { return m_pointId; }
    const FixStringT& getCode() const { return m_code; }
    const FixStringT& getPointJob() const { return m_pointJob; }
    const FixStringT& getRemark() const { return m_remark; }
    const FixStringT& getPosition() const { return m_position; }
    double getEasting() const { return m_easting; }
    double getNorthing() const { return m_northing; }
    double getHeight() const { return m_height; }
    double getSecondHeight() const { return m_secondHeight; }
    bool isAllJobs() const { return m_allJobs; }
    std::int32_t getSoftkeyState(std::int16_t id) const;
    std::int32_t getPointJobState() const;
    // The records of the query, 0 when none is open.
    int records() const;
    FSFixedPointIteratorC& points() { return m_points; }

private:
    void onKey(std::int32_t key, CommandC*& command);
    void onUserCommand(CommandC*& command);
    bool openQuery(bool allJobs, const char* jobName, const char* pattern);
    bool showCurrent();
    void clearShown();
    void updateDeleteState();
    bool isAllJobsText(const FixStringT& text) const;
    CommandC* replaceBy(DialogAdgC* dialog);
    CommandC* leaveForRecord(bool edit);

    DamApplC* m_application;
    FixStringT m_jobName;
    FixStringT m_pattern;
    FixStringT m_pointId;
    FixStringT m_code;
    FixStringT m_pointJob;
    FixStringT m_remark;
    FixStringT m_position;
    FixStringT m_pointJobLabel;
    FixStringT m_remarkLabel;
    FixStringT m_secondHeightLabel;
    FixStringT m_allJobsText;
    double m_easting;
    double m_northing;
    double m_height;
    double m_secondHeight;
    UserCmdC m_command;
    SelectionListAdgC* m_jobField;
    StringAdgC* m_pointJobLabelField;
    StringAdgC* m_pointJobField;
    PointNoAdgC* m_patternField;
    SelectionListAdgC* m_pointField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_northingField;
    DistanceAdgC* m_heightField;
    StringAdgC* m_codeField;
    StringAdgC* m_positionField;
    PointNoAdgC* m_remarkField;
    DistanceAdgC* m_secondHeightField;
    StringAdgC* m_remarkLabelField;
    StringAdgC* m_secondHeightLabelField;
    SoftkeysAdgC* m_softkeys;
    FSJobIteratorC m_jobs;
    FSFixedPointIteratorC m_points;
    bool m_allJobs;
    bool m_activated;
    bool m_mining;
};
