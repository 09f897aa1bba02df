#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/data/transfer/ExportStatusRunC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSR3dJobIteratorC.h"

class DamApplC;
class ExportAlnObjC;

// Writes road alignment jobs as alignment files into the chosen folder:
// the road the export dialog handed over, or every road job with a
// question for each file that is there already. Each road goes into
// "\data.tmp" of the export memory and is copied onto its file only when
// it is complete, so a failure leaves the old file.
class DamExpRdStatusDlgC : public UserDialogAdgC
{
public:
    static constexpr TEXT_ID SUFFIX_TEXT = 7944;
    static constexpr std::int16_t KIND_ROADS = 3;
    static constexpr std::int32_t EXPORT_DIALOG_ARGUMENT = 0;

    DamExpRdStatusDlgC(DamApplC& application, bool allRoads, const char16_t* extension, const char16_t* name);
    ~DamExpRdStatusDlgC() override;
    DamExpRdStatusDlgC(const DamExpRdStatusDlgC&) = delete;
    DamExpRdStatusDlgC& operator=(const DamExpRdStatusDlgC&) = delete;

    void activate() override;
    void deactivate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    void countElements();
    void startExport();
    // False when no road follows (done, or an end state set).
    bool nextRoad();
    void writeStep();
    void runSteps();
    CommandC* onEndTimer();

    ExportStatusRunC& run() { return m_run; }
    const ExportStatusRunC& run() const { return m_run; }
    const char* getRoadName() const { return m_roadName; }
    const std::u16string& getTargetPath() const { return m_targetPath; }
    const std::u16string& getTemporaryPath() const { return m_temporaryPath; }
    std::int32_t getTotal() const { return m_total; }
    std::int32_t getOverwriteAnswer() const { return m_answer; }
    int getRoadsWritten() const { return m_written; }

protected:
    // The writer's start (its header line) and its next element; a test
    // makes them fail or slows them.
    virtual bool startWriter();
    virtual short writeNextElement();

private:
    // The road under the iterator: its name and target file; false when
    // the iterator stands on none.
    bool takeRoadOfIterator();
    bool roadsRemain() const;
    bool advance();
    // The question for the road's file when it exists and the answer is not 2.
    void askForRoad();
    // The target path, data.tmp as output and a writer for the road.
    void openRoad();
    void stepAndShow();

    DamApplC& m_application;
    bool m_allRoads;
    char m_roadName[18];
    std::u16string m_name;
    std::u16string m_extension;
    std::u16string m_targetName;
    std::u16string m_targetFolder;
    std::u16string m_targetPath;
    std::u16string m_temporaryPath;
    FSR3dJobIteratorC m_roads;
    int m_roadCount;
    int m_roadIndex;
    bool m_found;
    std::unique_ptr<ExportAlnObjC> m_writer;
    std::int32_t m_answer;
    std::int32_t m_finished;
    std::int32_t m_total;
    short m_lastResult;
    int m_written;
    ExportStatusRunC m_run;
};
