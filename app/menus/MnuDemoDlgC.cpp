/*
 * Plays a list of picture and text files as a full-screen show. The constructor scans the folders,
 * so startDemo can tell whether there is anything to show before it runs the box. While active,
 * the slide timer calls showNext, which draws the entry at m_position and moves on; a key or touch
 * closes the box. activate changes device statuses and suspends the status icons, and deactivate
 * puts them back. One holder keeps the box between shows, and startDemo, clearDemoMode and
 * deleteDemoHolder work on it.
 */
#include "app/menus/MnuDemoDlgC.h"

#include <algorithm>

#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/TimerEvtC.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/StatusIconManagerC.h"
#include "app/menus/DemoFiles.h"
#include "app/services/TextServices.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"

namespace
{
const unsigned short MNUDEMO_STATUS_INTERVAL = 347;
const unsigned short MNUDEMO_STATUS_29 = 29;
const unsigned short MNUDEMO_STATUS_33 = 33;

struct MnuDemoHolderT
{
    MnuDemoDlgC* box = nullptr;
    std::int32_t mode = 0;
};

MnuDemoHolderT g_mnuDemoHolder;

// Folds a to z only; other letters, such as accented ones, keep their case.
char16_t mnuDemoFold(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool mnuDemoLess(const std::u16string& a, const std::u16string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return mnuDemoFold(x) < mnuDemoFold(y); });
}

// The result ends in a backslash in every case, so names can be appended: "Mem" becomes "Mem\",
// and a null or empty folder becomes "\".
std::u16string mnuDemoWithSlash(const char16_t* folder)
{
    std::u16string path = folder != nullptr ? folder : u"";
    if (path.empty() || path.back() != u'\\')
        path.push_back(u'\\');
    return path;
}
} // namespace

MnuDemoDlgC::MnuDemoDlgC(std::int32_t mode)
    : UserMsgBoxC(DIALOG_ID, MsgBoxAdgC::NO_BUTTON, MsgBoxAdgC::NO_BUTTON, MsgBoxAdgC::NO_BUTTON),
      m_slideTimer(),
      m_period(DEFAULT_PERIOD_MS),
      m_pictures(),
      m_position(0),
      m_mode(mode),
      m_showRunning(0),
      m_fromRemovable(0),
      m_savedStatus33(0),
      m_savedStatus29(0),
      m_showStatus33(100),
      m_showStatus29(1)
{
    scan();
    if (!m_pictures.empty())
    {
        // The status counts seconds: 3 gives a period of 3000 ms. Zero, a negative value or an
        // unreadable status keeps the default of 5000 ms.
        const short interval = devGetStatusOr(MNUDEMO_STATUS_INTERVAL, 0);
        if (m_mode == MODE_DEMO && interval > 0)
            m_period = interval * 1000;
        // The show draws its pictures itself.
        setSkipDraw(true);
    }
}

MnuDemoDlgC::~MnuDemoDlgC()
{
    m_slideTimer.release();
}

void MnuDemoDlgC::clearList()
{
    m_pictures.clear();
    m_position = 0;
}

void MnuDemoDlgC::scanFolder(const std::u16string& folder, const std::u16string& pattern)
{
    plat::FindFileC find;
    plat::FindDataT entry;
    for (plat::Rc rc = find.findFirst(folder + pattern, entry); rc == plat::Rc::Ok; rc = find.findNext(entry))
    {
        if ((entry.attributes & plat::FA_DIRECTORY) != 0 || demoEntryKind(entry.name) == 0)
            continue;
        const std::u16string path = folder + entry.name;
        // The longest path taken has 399 characters; longer ones are left out without notice.
        if (path.size() < MAX_PATH_CHARS)
            m_pictures.push_back(path);
    }
    find.close();
    // Sorted without regard to case, so "b.bmp" comes after "A.bmp"; names that differ only in
    // case stay in the order they were found.
    std::stable_sort(m_pictures.begin(), m_pictures.end(), mnuDemoLess);
}

void MnuDemoDlgC::scan()
{
    // A filled list is kept, so a caller who wants the folders read again must call clearList
    // first, as startDemo does.
    if (!m_pictures.empty())
        return;
    if (m_mode == MODE_DEMO)
    {
        scanFolder(mnuDemoWithSlash(devGetInternalMemoryPath()) + u"Demo\\", u"*");
        // Here 0 means that the removable memory is there; activate takes any other value as the
        // stick being gone.
        if (m_pictures.empty() && devHasExtMemFolder() == 0)
        {
            scanFolder(mnuDemoWithSlash(devGetRemovableMemoryPath()) + u"Demo\\", u"*");
            m_fromRemovable = m_pictures.empty() ? 0 : 1;
        }
    }
    else
    {
        scanFolder(mnuDemoWithSlash(devGetBitmapPath()),
                   uiHasColourDisplay() ? u"*_ScrImage.bmp" : u"*_ScrImage_bw.bmp");
    }
    m_position = 0;
}

void MnuDemoDlgC::closeShow(CommandC*& command)
{
    setAnswer(1);
    closeWithCommand(command);
}

void MnuDemoDlgC::activate()
{
    UserMsgBoxC::activate();
    m_slideTimer.start(m_period);
    m_showRunning = 1;
    if (m_fromRemovable != 0 && devHasExtMemFolder() != 0)
    {
        // The stick is gone: the show ends.
        clearList();
        // activate has no command slot to hand on, so the close command lands in a local and is
        // deleted here.
        CommandC* command = nullptr;
        closeShow(command);
        delete command;
        return;
    }
    if (m_pictures.empty())
        return;
    StatusIconManagerC::suspendIcons(true);
    if (m_mode == MODE_DEMO)
    {
        // Status 29 is set to 1 when it differs, while status 33 is only raised: 40 becomes 100,
        // but 120 stays. An unreadable status reads as the show's own value and is therefore left
        // alone.
        m_savedStatus29 = devGetStatusOr(MNUDEMO_STATUS_29, m_showStatus29);
        if (m_savedStatus29 != m_showStatus29)
            devSetStatus(MNUDEMO_STATUS_29, m_showStatus29);
        m_savedStatus33 = devGetStatusOr(MNUDEMO_STATUS_33, m_showStatus33);
        if (m_savedStatus33 < m_showStatus33)
            devSetStatus(MNUDEMO_STATUS_33, m_showStatus33);
    }
    showNext();
}

void MnuDemoDlgC::deactivate()
{
    m_slideTimer.release();
    m_showRunning = 0;
    StatusIconManagerC::suspendIcons(false);
    if (m_mode == MODE_DEMO && !m_pictures.empty())
    {
        // The same comparisons as in activate, so a status that was not changed is not written
        // back.
        if (m_savedStatus29 != m_showStatus29)
            devSetStatus(MNUDEMO_STATUS_29, m_savedStatus29);
        if (m_savedStatus33 < m_showStatus33)
            devSetStatus(MNUDEMO_STATUS_33, m_savedStatus33);
    }
    // The show has drawn over the whole screen, so everything must be painted again.
    if (DisplayContextIC* dc = DisplayContextIC::instance())
        dc->setFullRedraw();
    UserMsgBoxC::deactivate();
}

void MnuDemoDlgC::showNext()
{
    DisplayContextC* dc = DisplayContextC::existingInstance();
    // The colours are kept before drawing and set again afterwards, so that the show does not
    // change them for others.
    const DisplayColoursT colours = dc != nullptr ? dc->getColours() : DisplayColoursT();
    // Each pass either draws an entry and leaves or removes one, so the loop ends even if no file
    // can be drawn. With three entries and position 2, a bad last one is erased, the position
    // wraps to 0 and the first entry is tried.
    while (!m_pictures.empty())
    {
        if (m_position >= m_pictures.size())
            m_position = 0;
        if (drawEntry(m_pictures[m_position]))
        {
            ++m_position;
            if (m_position >= m_pictures.size())
                m_position = 0;
            break;
        }
        // The position stays, since the next entry moves into the gap.
        m_pictures.erase(m_pictures.begin() + static_cast<std::ptrdiff_t>(m_position));
    }
    if (dc != nullptr)
        dc->setColours(colours);
}

bool MnuDemoDlgC::drawEntry(const std::u16string& path)
{
    DisplayContextC* dc = DisplayContextC::existingInstance();
    switch (demoEntryKind(path))
    {
    case 1:
    {
        BitmapC bitmap;
        if (!loadDemoPicture(path, uiHasColourDisplay(), bitmap))
            return false;
        // Without a display context a loaded picture still counts as drawn, so showNext does not
        // drop it from the list.
        if (dc != nullptr)
        {
            dc->drawBitmap(PointT(0, 0), &bitmap);
            dc->flush();
        }
        return true;
    }
    case 2:
    {
        const std::string text = readDemoText(path);
        if (text.empty())
            return false;
        if (dc == nullptr)
            return true;
        dc->restoreRegion(PointT(0, 0), dc->getSize());
        const SizeT cell = dc->getCharSize();
        std::int32_t y = 0;
        std::size_t start = 0;
        // Splits at line feeds: "ab\n\ncd" gives "ab", an empty line and "cd". The last line needs
        // no line feed, and one at the very end adds no empty line.
        while (start < text.size())
        {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            FixStringT line;
            line.assignNarrow(text.substr(start, end - start).c_str());
            padTextToWidth(line, static_cast<std::int32_t>(DEMO_TEXT_LINE_SHOWN), false);
            dc->drawText(PointT(0, y), line, cell);
            y += cell.height;
            start = end + 1;
        }
        dc->flush();
        return true;
    }
    default:
        return false;
    }
}

void MnuDemoDlgC::onTimer(EventC* event, CommandC*& command)
{
    if (command != nullptr)
        return;
    // The list can run empty when showNext has dropped its last entry; the next timer event then
    // ends the show.
    if (m_pictures.empty())
    {
        closeShow(command);
        return;
    }
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    if (timer != nullptr && m_slideTimer.isRunning() && timer->getTimerId() == m_slideTimer.getId())
    {
        showNext();
        return;
    }
    UserMsgBoxC::onTimer(event, command);
}

void MnuDemoDlgC::onKey(EventC* event, CommandC*& command)
{
    // A command that is already set is left in place rather than overwritten.
    if (command != nullptr || KeyEvtC::fromEvent(event) == nullptr)
        return;
    closeShow(command);
}

void MnuDemoDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // Any key ends the show, whatever the box's page would make of it.
    if (event != nullptr && KeyEvtC::fromEvent(event) != nullptr)
    {
        onKey(event, command);
        return;
    }
    if (event != nullptr && TouchEvtC::fromEvent(event) != nullptr)
    {
        // The next handler sees the touch first; the show closes only if that made no command.
        if (EventHandlerC* next = getNextHandler())
            next->handleEvent(event, command);
        if (command == nullptr)
            closeShow(command);
        return;
    }
    UserMsgBoxC::handleEvent(event, command);
}

bool startDemo(std::int32_t mode, bool rescan)
{
    MnuDemoHolderT& holder = g_mnuDemoHolder;
    // A running box is still inside run(), so it must be neither rescanned nor deleted by a second
    // start.
    if (holder.box != nullptr && holder.box->isShowRunning())
        return false;
    if (holder.box != nullptr && holder.mode == mode)
    {
        if (rescan)
        {
            holder.box->clearList();
            holder.box->scan();
        }
        else
        {
            // Keeps the list as it is, including the loss of entries that could not be drawn
            // earlier.
            holder.box->rewind();
        }
    }
    else
    {
        holder.mode = mode;
        delete holder.box;
        holder.box = new MnuDemoDlgC(mode);
    }
    // With nothing to show the box is not run, but it stays in the holder for the next call.
    if (holder.box->getPictures().empty())
        return false;
    holder.box->run();
    return true;
}

void clearDemoMode()
{
    // Mode 0 matches neither show mode, so the comparison in startDemo fails and the old box is
    // deleted there, not here.
    g_mnuDemoHolder.mode = 0;
}

bool isDemoRunning()
{
    return g_mnuDemoHolder.box != nullptr && g_mnuDemoHolder.box->isShowRunning();
}

MnuDemoDlgC* getDemoBox()
{
    return g_mnuDemoHolder.box;
}

void deleteDemoHolder()
{
    // A running box is kept, since run() has yet to return into it.
    if (g_mnuDemoHolder.box != nullptr && g_mnuDemoHolder.box->isShowRunning())
        return;
    delete g_mnuDemoHolder.box;
    // Clears the pointer as well, so a later startDemo builds a new box instead of using the
    // deleted one.
    g_mnuDemoHolder = MnuDemoHolderT();
}
