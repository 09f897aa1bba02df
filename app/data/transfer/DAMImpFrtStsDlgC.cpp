#include "app/data/transfer/DAMImpFrtStsDlgC.h"

#include "app/data/files/FileNameRules.h"
#include "app/framework/DevFacade.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

DAMImpFrtStsDlgC::DAMImpFrtStsDlgC(const char* formatName) : ImportStatusDlgC(DIALOG_ID, formatName)
{
    m_padFirstLineAfter = true;
    m_text1.loadText(FORMAT_TEXT);
    m_text2.assignNarrow(m_targetName);
    const char16_t* folder = devGetFormatsFilePath();
    // The name came from a file on the stick: it stays one plain name in
    // the formats folder.
    m_targetPath = std::u16string(folder != nullptr ? folder : u"") + u"\\" +
                   makePlainFileName(plat::ansiToWide(m_targetName)) + u".FRT";
}

void DAMImpFrtStsDlgC::copy()
{
    const char16_t* internal = devGetInternalMemoryPath();
    std::uint64_t freeBytes = 0;
    std::uint64_t totalBytes = 0;
    // Unknown free space is no room: the copy is not tried.
    if (internal == nullptr || plat::getDiskSpace(internal, freeBytes, totalBytes) != plat::Rc::Ok ||
        freeBytes < FREE_BYTES_NEEDED)
    {
        setState(STATE_STORAGE_FULL);
        setProgress(1.0f);
        return;
    }
    const plat::Rc rc = plat::copyFile(getSourcePath(), m_targetPath, false);
    if (rc == plat::Rc::Ok)
        setDone();
    else
        setState(rc == plat::Rc::DiskFull ? STATE_STORAGE_FULL : STATE_UNREADABLE);
    setProgress(1.0f);
}

void DAMImpFrtStsDlgC::runFirst()
{
    if (stickAbsent())
    {
        setState(STATE_STICK_GONE);
        return;
    }
    copy();
    redraw();
}

CommandC* DAMImpFrtStsDlgC::finish()
{
    if (getState() == STATE_SOUND && !isDone())
        return nullptr;
    if (getState() != STATE_SOUND)
    {
        const std::int32_t answer = showStateBox(getState());
        if (getState() == STATE_STORAGE_FULL)
            return failureCommand(answer);
        // Every other state, the stick's removal too, picks another file.
        return startFileManager();
    }
    FixStringT name;
    name.assignWide(m_fileName.c_str());
    return doneCommand(name, 0, false);
}
