#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/data/transfer/ExportStatusRunC.h"
#include "app/framework/UserDialogAdgC.h"

class DamApplC;
class IdexWriterC;

// Writes the code list as an IDEX file into the chosen folder. The file
// is written as "\data.tmp" of the export memory and copied onto its name
// when complete: a failure or the stick's removal leaves no partial file
// and an older file of that name as it was.
class DamExpCodelStsDlgC : public UserDialogAdgC
{
public:
    static constexpr TEXT_ID SUFFIX_TEXT = 7945;
    static constexpr std::int32_t EXPORT_DIALOG_ARGUMENT = 1;

    DamExpCodelStsDlgC(DamApplC& application, const char16_t* extension, const char16_t* name);
    ~DamExpCodelStsDlgC() override;
    DamExpCodelStsDlgC(const DamExpCodelStsDlgC&) = delete;
    DamExpCodelStsDlgC& operator=(const DamExpCodelStsDlgC&) = delete;

    void activate() override;
    void deactivate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    void prepare();
    void runSteps();
    CommandC* onEndTimer();

    ExportStatusRunC& run() { return m_run; }
    const ExportStatusRunC& run() const { return m_run; }
    const std::u16string& getTargetPath() const { return m_targetPath; }
    const std::u16string& getTemporaryPath() const { return m_temporaryPath; }
    std::int32_t getTotal() const { return m_total; }

protected:
    // One writer step (a test slows it or makes it fail).
    virtual short writerStep();

private:
    void step();
    // However the loop ended: the output object released and data.tmp gone.
    void finishRun();

    DamApplC& m_application;
    std::u16string m_targetName;
    std::u16string m_targetFolder;
    std::u16string m_targetPath;
    std::u16string m_temporaryPath;
    std::unique_ptr<IdexWriterC> m_writer;
    std::int32_t m_total;
    ExportStatusRunC m_run;
};
