#pragma once
// The fixture of the coding tests: the message-box fixture (real modal
// boxes on the widget tests' language file, pools, pending queue) with a
// job database under the fresh root, helpers that fill the code list, and a
// main object running a test measuring application over dialog 9400, a
// coding dialog whose base id (9410) differs from its dialog id.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MsgBoxFixture.h"
#include "SerialRecordDoubles.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/WidgetIC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/SoftkeysWdgC.h"
#include "app/framework/QuillC.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/graphics/TessmarkQuickCodeStateC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CodelistIteratorC.h"
#include "app/services/CodingApplC.h"
#include "app/services/CodingDlgC.h"
#include "app/services/ExchangeFormatsIC.h"
#include "app/services/QuickCodeInputC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSStorageC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/channels/ComChannelHolderIC.h"
#include "devices/SystemUtility/GsiCodecIC.h"
#include "platform/FileSystem.h"

namespace coding
{
constexpr std::int16_t CODING_MEAS_DIALOG = 9400;
constexpr std::int16_t CODING_MEAS_BASE = 9410;

// The measuring dialog of the tests.
class CodingMeasDlgC : public CodingDlgC
{
public:
    CodingMeasDlgC() : CodingDlgC(CODING_MEAS_DIALOG, static_cast<std::uint8_t>('k'), CODING_MEAS_BASE, false) {}
};

// A field program with the one measuring dialog.
class CodingMeasApplC : public UserApplicationC
{
public:
    // Resumed after the free coding application, the dialog is activated
    // again (the field programs do the same).
    bool start() override
    {
        if (dialog != nullptr && getTopDialog() == dialog)
            dialog->activate();
        if (getTopDialog() == nullptr)
        {
            dialog = new CodingMeasDlgC();
            if (!pushDialog(dialog))
            {
                delete dialog;
                dialog = nullptr;
            }
        }
        return UserApplicationC::start();
    }
    CodingMeasDlgC* dialog = nullptr;
};

class CodingFixture : public msgbox::MsgBoxFixture
{
protected:
    void SetUp() override
    {
        MsgBoxFixture::SetUp();
        std::filesystem::create_directories(m_root.host("Internal Memory/DB"));
        FSMgrIC::install(FSMgrC::getInstance());
        TPLMgrC::getInstance();
        ExchangeFormatsIC::install(&m_formats);
        m_realGsi = GsiCodecIC::instance();
        m_realChannels = ComChannelHolderIC::instance();
        GsiCodecIC::install(&m_printer);
        ComChannelHolderIC::install(&m_channel);
        devSetSysAscii(913, "");
        devSetStatus(76, 0);
        devSetStatus(75, 0);
        devSetStatus(185, 0);
    }
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        CodeListManagerC::destroyInstance();
        CodelistIteratorC::destroyInstance();
        QuickCodeInputC::setRecordRequest(false);
        TessmarkQuickCodeStateC::deleteInstance();
        ComChannelHolderIC::install(m_realChannels);
        GsiCodecIC::install(m_realGsi);
        ExchangeFormatsIC::install(nullptr);
        FSStorageC::destroyInstance();
        FSMgrIC::install(&m_files);
        MsgBoxFixture::TearDown();
    }

    // Stores a code; number -1 for none; flags and values per attribute.
    static FSRecordRefT addCode(const char* code, std::int16_t number = -1, const char* description = "")
    {
        FSCodelistC entry;
        initDefaultCodeRecord(entry);
        entry.setCode(code);
        entry.setDescription(description);
        entry.setCodeNo(number);
        EXPECT_TRUE(entry.store()) << code;
        return entry.getRecordRef();
    }
    static FSRecordRefT addCodeWith(const char* code, int attribute, std::int32_t type, std::int32_t flag,
                                    const char* value)
    {
        FSCodelistC entry;
        initDefaultCodeRecord(entry);
        entry.setCode(code);
        entry.setAttributeType(attribute, type);
        entry.setAttributeFlag(attribute, flag);
        entry.setAttributeValue(attribute, value);
        EXPECT_TRUE(entry.store()) << code;
        return entry.getRecordRef();
    }
    // count codes "C1".."Cn" without numbers, in one transaction.
    static void addCodes(int count, const char* prefix = "C")
    {
        FSStorageC* storage = FSStorageC::getInstance();
        storage->transaction(FSStorageC::TRANSACTION_BEGIN);
        for (int i = 1; i <= count; ++i)
            addCode((prefix + std::to_string(i)).c_str());
        storage->transaction(FSStorageC::TRANSACTION_COMMIT);
    }
    static std::string sysText(unsigned short id)
    {
        char text[DEV_SYS_TEXT_SIZE] = {};
        devGetSysAscii(id, text);
        return text;
    }
    static CodeListManagerC& manager() { return *CodeListManagerC::instance(); }

    // A command as the field with the offset answers it.
    static CommandC* fieldCommand(LiteCodingDlgC& dialog, AdgetC& from)
    {
        auto* command = new UserCmdC(CMD_KIND_USER, static_cast<std::uint16_t>(dialog.getId()));
        command->setTarget(&from);
        return command;
    }

    // The main object running the measuring application.
    CodingMeasApplC& startMeasuring()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        auto* appl = new CodingMeasApplC();
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        return *appl;
    }
    // One pass of the main loop with the event.
    void deliver(EventC* event)
    {
        CommandC* command = nullptr;
        m_quill->handleEvent(event, command);
        delete event;
        if (command != nullptr)
        {
            command->execute();
            delete command;
        }
    }
    // Softkeys reach a bar that has been drawn: the top dialog is drawn first.
    void deliverKey(std::int32_t code)
    {
        draw();
        deliver(msgbox::keyEvent(code));
    }
    // Presses the softkey with the id, paging the bar of the top dialog's
    // page to the level that shows it; false when no level does.
    bool pressSoftkey(std::int16_t id)
    {
        for (int turn = 0; turn < 4; ++turn)
        {
            draw();
            DialogAdgC* dialog = m_quill->getTopApplication()->getTopDialog();
            auto* tree = dynamic_cast<DialogWdgC*>(dialog->getWidget());
            PageWdgC* page = tree != nullptr ? tree->getCurrentPage() : nullptr;
            SoftkeysWdgC* bar = nullptr;
            for (int i = 0; page != nullptr && i < page->getChildCount() && bar == nullptr; ++i)
                bar = dynamic_cast<SoftkeysWdgC*>(page->getChild(i));
            if (bar == nullptr)
                return false;
            for (std::int32_t key = KEY_SOFT1; key <= KEY_SOFT4; ++key)
                if (bar->getSoftkeyIdAt(key) == id)
                {
                    deliver(msgbox::keyEvent(key));
                    return true;
                }
            deliver(msgbox::keyEvent(KEY_SOFT4)); // the next level
        }
        return false;
    }
    void draw()
    {
        ApplicationC* top = m_quill != nullptr ? m_quill->getTopApplication() : nullptr;
        DialogAdgC* dialog = top != nullptr ? top->getTopDialog() : nullptr;
        if (dialog == nullptr || dialog->getWidget() == nullptr)
            return;
        CommandC* pass = nullptr;
        dialog->getWidget()->passEvent(DisplayContextIC::instance(), pass);
        delete pass;
    }
    // Runs a command as the main loop does (its executor bound first).
    void execute(CommandC* command)
    {
        if (ApplCmdC* appl = toApplCmd(command))
            appl->setExecutor(m_quill.get());
        if (command != nullptr)
            command->execute();
        delete command;
    }
    CodingApplC* coding() const { return dynamic_cast<CodingApplC*>(m_quill->getTopApplication()); }

    serialdoubles::FormatsD m_formats;
    serialdoubles::PrinterD m_printer;
    serialdoubles::ChannelD m_channel;
    GsiCodecIC* m_realGsi = nullptr;
    ComChannelHolderIC* m_realChannels = nullptr;
    std::unique_ptr<QuillC> m_quill;
};
} // namespace coding
