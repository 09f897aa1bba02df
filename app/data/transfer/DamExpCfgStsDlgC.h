#pragma once
#include <cstdint>
#include <string>

#include "app/data/transfer/ExportStatusRunC.h"
#include "app/framework/EventTimerT.h"
#include "app/framework/UserDialogAdgC.h"

class DamApplC;

// The configuration-set export (14590, title suffix 7947 when the export
// dialog chose the configuration set): the set written into the stick's
// "\data.tmp" and copied as "<name>.CFG" into the folder of the file list,
// replacing a file of that name. One step at the first activation; its own
// 500 ms end timer runs from construction.
class DamExpCfgStsDlgC : public UserDialogAdgC
{
public:
    static constexpr TEXT_ID SUFFIX_TEXT = 7947;
    static constexpr std::int16_t KIND_CONFIGURATION = 6;
    static constexpr std::int32_t TIMER_MS = 500;
    static constexpr std::int32_t EXPORT_DIALOG_ARGUMENT = 1;

    // name: the file name without extension; '"' becomes an apostrophe.
    DamExpCfgStsDlgC(DamApplC& application, const char16_t* name);
    ~DamExpCfgStsDlgC() override;
    DamExpCfgStsDlgC(const DamExpCfgStsDlgC&) = delete;
    DamExpCfgStsDlgC& operator=(const DamExpCfgStsDlgC&) = delete;

    void activate() override;
    void deactivate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    void writeConfigSet();
    CommandC* onEndTimer();

    ExportStatusRunC& run() { return m_run; }
    const ExportStatusRunC& run() const { return m_run; }
    const std::u16string& getTargetName() const { return m_targetName; }
    const std::u16string& getTargetFolder() const { return m_targetFolder; }
    const EventTimerT& getEndTimer() const { return m_endTimer; }

private:
    DamApplC& m_application;
    std::u16string m_targetName;
    std::u16string m_targetFolder;
    std::int16_t m_kind;
    bool m_firstActivation;
    bool m_ended;
    EventTimerT m_endTimer;
    ExportStatusRunC m_run;
};
