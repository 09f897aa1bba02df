/*
 * Receives a format file from the computer for one user format position. start checks the position
 * and opens the dialog, stop asks the dialog whether it stored a format, and the destructor
 * decides from that which format to load again.
 */
#include "app/online/FormRcvC.h"

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/EventTimerT.h"
#include "app/online/FormRcvDlgC.h"
#include "app/online/SerialCodeTransfer.h"
#include "app/online/SerialDispatcher.h"

FormRcvC::FormRcvC(std::int32_t index, bool withLine)
    : m_formats(new FormatListC(false)), m_index(index), m_withLine(withLine)
{
    setOnline(1);
    setSerialFormatList(m_formats);
    // Noted before the reception can change the selection, as the destructor goes back to it.
    m_kept = m_formats->getSelectedFormatIndex();
}

FormRcvC::~FormRcvC()
{
    dropTransferDialogs(*this);
    // The reader parsed the received lines into the one loaded format: after
    // a reception that stored nothing, the format from before is read again.
    const std::int32_t loaded = FormatListC::getLoadedPosition();
    // With nothing stored, a selected user format is simply reloaded. If another kind was selected
    // while a user format was loaded, that one is reloaded and the old selection set again after
    // it. A stored format stays, unless no user format is loaded at the end.
    if (!m_stored && FormatListC::isUserFormatIndex(m_kept))
        m_formats->loadFormat(m_kept);
    else if (!m_stored && FormatListC::isUserFormatLoaded() && FormatListC::isUserFormatIndex(loaded))
    {
        m_formats->loadFormat(loaded);
        m_formats->selectFormat(m_kept);
    }
    else if (!FormatListC::isUserFormatLoaded() && FormatListC::isUserFormatIndex(m_kept))
        m_formats->loadFormat(m_kept);
    if (getSerialFormatList() == m_formats)
        setSerialFormatList(nullptr);
    delete m_formats;
}

bool FormRcvC::start()
{
    if (!FormatListC::isUserFormatIndex(m_index) || m_formats->getFormatKind(m_index) == FormatEntryT::KIND_BUILT_IN)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        getSerialTimeoutTimer().release();
        return false;
    }
    // Must come before the dialog is made, whose constructor takes its position from the
    // remembered index.
    m_formats->setRememberedIndex(m_index);
    return startTransfer(new FormRcvDlgC(*m_formats, m_withLine));
}

bool FormRcvC::stop()
{
    getSerialTimeoutTimer().release();
    // Asked before stopTransfer, while the dialog is still on top. If the top dialog is another
    // one or missing, the cast gives null and m_stored keeps its value.
    if (auto* dialog = dynamic_cast<FormRcvDlgC*>(getTopDialog()))
        m_stored = dialog->hasStored();
    return stopTransfer();
}
