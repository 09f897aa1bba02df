#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/data/transfer/TransferDialogC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSR3dJobIteratorC.h"

class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The export dialog (14530): where to (stick, internal memory, serial
// line), what (job data, road alignments, code list, user formats,
// configuration set, backup) and which job, road or format. Export checks
// the target and that there is something to export, hands the name over in
// the shared file list and starts the file manager to pick the folder.
// Target and kind are kept in statuses 305 and 306 when it is left for the
// file manager, never when the operator backs out.
class DAMExportDataDlgC : public TransferDialogC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14530;
    static constexpr std::int16_t KIND_LABEL = 14531;
    static constexpr std::int16_t NAME_LABEL = 14532;
    static constexpr std::int16_t TARGET_LIST = 14533;
    static constexpr std::int16_t KIND_LIST = 14534;
    static constexpr std::int16_t SHOWN_LIST = 14535;
    static constexpr std::int16_t NAME_FIELD = 14536;
    static constexpr std::int16_t SOFTKEYS = 14537;
    static constexpr std::int16_t SOFTKEY_BACK = 14538;
    static constexpr std::int16_t SOFTKEY_NAME = 14539;
    static constexpr std::int16_t SOFTKEY_LIST = 14540;
    static constexpr std::int16_t SOFTKEY_EXPORT = 14541;
    static constexpr unsigned short STATUS_TARGET = 305;
    static constexpr unsigned short STATUS_KIND = 306;
    static constexpr unsigned short VALUE_JOB_NAME = 913;

    enum TargetT : std::int16_t
    {
        TARGET_STICK = 0,
        TARGET_INTERNAL = 1,
        TARGET_SERIAL = 2,
    };
    enum KindT : std::int16_t
    {
        KIND_MEASUREMENTS = 0,
        KIND_FIXED_POINTS = 1,
        KIND_BOTH = 2,
        KIND_ROADS = 3,
        KIND_CODE_LIST = 4,
        KIND_USER_FORMATS = 5,
        KIND_CONFIGURATION = 6,
        KIND_BACKUP = 7,
    };
    struct UserFormatT
    {
        std::int16_t index = 0;
        char name[32] = {};
    };

    // startOnCurrentJob: the first activation shows the current job;
    // otherwise every activation shows the name handed over in the list.
    explicit DAMExportDataDlgC(bool startOnCurrentJob);
    ~DAMExportDataDlgC() override;
    DAMExportDataDlgC(const DAMExportDataDlgC&) = delete;
    DAMExportDataDlgC& operator=(const DAMExportDataDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    // The activation's work before the fields are shown: the name, the
    // statuses, the three lists positioned on the name, the refresh.
    void prepare();
    void refresh();
    CommandC* startExport();
    void positionJobList();
    void positionRoadList();
    void loadUserFormats();
    void previousName();
    void nextName();
    // The backup steps: the questions, the space check, the old tree
    // removed, the backup in this dialog's place.
    CommandC* startBackup();
    // A folder "Backup" (any case) in the stick's root; its path, or empty.
    static std::u16string findBackupFolder();
    static bool hasBackupFolder();
    // Free bytes for all a backup writes and 102,400 bytes more.
    static bool hasSpaceOnTarget();

    std::int16_t getExportTarget() const { return m_target; }
    std::int16_t getDataKind() const { return m_kind; }
    void setExportTarget(std::int16_t target) { m_target = target; }
    void setDataKind(std::int16_t kind) { m_kind = kind; }
    const char* getExportName() const { return m_exportName; }
    const FixStringT& getNameText() const { return m_nameText; }
    const std::vector<UserFormatT>& getUserFormats() const { return m_formats; }
    std::int16_t getFormatIndex() const { return m_formatIndex; }
    SelectionListAdgC& targetList() { return *m_targetList; }
    SelectionListAdgC& kindList() { return *m_kindList; }
    StringAdgC& kindLabel() { return *m_kindLabel; }
    SelectionListAdgC& nameField() { return *m_nameField; }
    SoftkeysAdgC& softkeys() { return *m_softkeys; }

protected:
    CommandC* backAction() override;
    void onKey(std::int32_t keyCode, CommandC*& command) override;

private:
    void setFieldsState(std::int32_t state);
    int jobCount();
    int roadCount();
    // The job under the iterator as the name text; false when its record
    // does not load (the text unchanged).
    bool showJobOfIterator();
    CommandC* checkAndStartFileManager();
    void stepName(bool forward);

    UserCmdC m_command;
    SoftkeysAdgC* m_softkeys;
    FixStringT m_kindText;
    FixStringT m_nameLabelText;
    StringAdgC* m_kindLabel;
    StringAdgC* m_nameLabel;
    SelectionListAdgC* m_targetList;
    SelectionListAdgC* m_kindList;
    SelectionListAdgC* m_shownList;
    SelectionListAdgC* m_nameField;
    char m_exportName[57];
    FixStringT m_nameText;
    std::int16_t m_target;
    std::int16_t m_kind;
    std::int16_t m_activationTarget;
    std::int16_t m_activationKind;
    bool m_startOnCurrentJob;
    bool m_cancelled;
    // Statuses 305 and 306 are read again only after a deactivation wrote them.
    bool m_statusesRead;
    FSJobIteratorC m_jobs;
    int m_jobCount;
    FSR3dJobIteratorC m_roads;
    int m_roadCount;
    std::vector<UserFormatT> m_formats;
    std::size_t m_currentFormat;
    std::int16_t m_formatIndex;
};
