#include "app/graphics/BusyAnimationT.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/DisplayLockC.h"
#include "platform/Wait.h"

BusyAnimationT* BusyAnimationT::s_instance = nullptr;
BusyAnimationT::DescriptionT BusyAnimationT::s_description{};

namespace
{
void copyWide(char16_t* to, std::size_t capacity, const char16_t* from)
{
    std::size_t i = 0;
    for (; from != nullptr && from[i] != 0 && i + 1 < capacity; ++i)
        to[i] = from[i];
    to[i] = 0;
}

std::size_t wideLength(const char16_t* text)
{
    std::size_t n = 0;
    while (text != nullptr && text[n] != 0)
        ++n;
    return n;
}
} // namespace

BusyAnimationT::BusyAnimationT()
    : m_active(false), m_exit(false), m_description(nullptr), m_nesting(0), m_picture(nullptr), m_lastFrame(-1),
      m_framesPainted(0), m_threadStarted(false)
{
}

BusyAnimationT::~BusyAnimationT()
{
    delete m_picture;
}

BusyAnimationT* BusyAnimationT::getInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = new BusyAnimationT();
        s_instance->initialise();
        BusyAnimationIC::install(s_instance);
    }
    return s_instance;
}

BusyAnimationT* BusyAnimationT::getExisting()
{
    return s_instance;
}

void BusyAnimationT::deleteInstance()
{
    BusyAnimationT* self = s_instance;
    if (self == nullptr)
        return;
    if (BusyAnimationIC::instance() == self)
        BusyAnimationIC::install(nullptr);
    self->m_exit.store(true);
    self->m_active.store(true);
    self->m_thread.requestStop();
    self->m_thread.join();
    s_instance = nullptr;
    delete self;
}

void BusyAnimationT::initialise()
{
    s_description.width = 50;
    s_description.height = 64;
    s_description.count = 9;
    copyWide(s_description.fileName, 261, uiHasColourDisplay() ? u"BusyAnim2.bmp" : u"BusyAnim2_bw.bmp");

    // Folder + "\" + file, as 8-bit characters.
    char16_t wide[261 * 2 + 2];
    copyWide(wide, sizeof wide / sizeof wide[0], devGetBitmapPath());
    std::size_t n = wideLength(wide);
    if (n + 1 < sizeof wide / sizeof wide[0])
    {
        wide[n++] = u'\\';
        wide[n] = 0;
    }
    copyWide(wide + n, sizeof wide / sizeof wide[0] - n, s_description.fileName);
    char path[261];
    if (!devWCharToAscii(wide, path, sizeof path))
        return;
    path[sizeof path - 1] = '\0';
    m_picture = BitmapRefC::createForPath(path);
}

void BusyAnimationT::reset()
{
    m_nesting = 0;
    m_active.store(false);
}

void BusyAnimationT::start()
{
    if (m_nesting == 0)
    {
        m_description.store(&s_description);
        m_nesting = 1;
        m_active.store(true);
        // The thread starts with the first busy state, not with the
        // instrument: it is not needed before, and a thread less is started
        // before the first frame. Once only: a thread that found no pixels
        // has ended for good.
        if (!m_threadStarted && m_picture != nullptr)
        {
            m_threadStarted = true;
            m_thread.start([this](plat::ThreadC& thread) { run(thread); });
        }
    }
    else
    {
        ++m_nesting;
    }
}

void BusyAnimationT::stop()
{
    if (m_nesting < 2)
    {
        m_nesting = 0;
        m_active.store(false);
    }
    else
    {
        --m_nesting;
    }
}

void BusyAnimationT::run(plat::ThreadC& thread)
{
    // As the idle thread that had just polled: the first frame of a busy
    // state comes at most one period after it began, so a state shorter than
    // that is still mostly left without the animation.
    plat::waitForSingle(thread.stopEvent(), FRAME_PERIOD_MS);
    for (;;)
    {
        while (!m_active.load() && !m_exit.load())
            plat::waitForSingle(thread.stopEvent(), FRAME_PERIOD_MS);

        const DescriptionT* description = m_description.load();
        auto* dc = dynamic_cast<DisplayContextC*>(DisplayContextIC::instance());
        if (m_exit.load() || description == nullptr || m_picture == nullptr || dc == nullptr)
            return;
        const std::uint8_t* pixels = nullptr;
        SizeT fullSize;
        {
            // The first use reads the file; keep it apart from drawing too.
            DisplayLockC lock;
            pixels = m_picture->getPixels();
            fullSize = m_picture->getSize();
        }
        if (pixels == nullptr)
            return;

        const std::int32_t w = description->width;
        const std::int32_t h = description->height;
        const std::int32_t n = description->count;
        const bool colour = m_picture->getBitsPerPixel() != 1;
        const std::int32_t rowBytes = colour ? ((w - 1) / 4 + 1) * 4 : ((w - 1) / 32 + 1) * 4;
        const SizeT screen = dc->getSize();
        const PointT at(screen.width / 2 - w / 2, screen.height / 2 - h / 2);

        bool ended = false;
        for (std::int32_t k = 0;; k = (k + 1) % n)
        {
            {
                DisplayLockC lock;
                // A busy state that ended while this thread waited for the
                // lock may already be painted over by its dialog: a picture
                // drawn now would stay behind on the screen.
                if (!m_active.load() || m_exit.load())
                {
                    ended = m_exit.load();
                    break;
                }
                m_picture->setSize(SizeT(w, h));
                dc->drawRect(PointT(at.x - 1, at.y - 1), SizeT(w + 2, h + 2));
                // The rows of a .bmp picture run from the lowest up, so the
                // first frame is the last block of rows.
                m_picture->setPixels(pixels + std::size_t(rowBytes) * std::size_t(h) * std::size_t(n - k - 1));
                dc->drawBitmap(at, m_picture->get());
                dc->flush();
                m_picture->setPixels(pixels);
                m_picture->setSize(fullSize);
            }
            m_lastFrame.store(k);
            m_framesPainted.fetch_add(1);
            plat::waitForSingle(thread.stopEvent(), FRAME_PERIOD_MS);
            if (m_exit.load())
            {
                ended = true;
                break;
            }
            if (!m_active.load())
                break;
        }
        if (ended)
            return;
    }
}
