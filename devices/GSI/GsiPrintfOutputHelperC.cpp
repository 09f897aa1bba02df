#include "devices/GSI/GsiPrintfOutputHelperC.h"

#include <cstring>
#include <new>
#include <string>

#include "devices/FSMgr/FSMgrC.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"

// The open output file, the bytes not written yet and what text mode needs
// to know: whether the last character written was a CR, so a CR LF written
// by the caller is not doubled. Lines are collected in user space and go to
// the file in large writes (one system call per line made a large export
// several times slower than the bytes it writes). Once a write of the file
// has failed the stream stays failed: the bytes collected then are lost, so
// the file can never again be whole.
struct GsiPrintfOutputHelperC::StreamT
{
    // Collected bytes that start a write of the file.
    static constexpr size_t FLUSH_SIZE = 64 * 1024;

    plat::FileC file;
    std::string pending;
    bool afterCarriageReturn = false;
    bool failed = false;

    StreamT() { pending.reserve(FLUSH_SIZE + 4096); }
    // A stream dropped without CloseFile still hands its bytes to the file.
    ~StreamT() { flush(); }
    StreamT(const StreamT&) = delete;
    StreamT& operator=(const StreamT&) = delete;

    bool write(const char* text, size_t length)
    {
        if (failed)
            return false;
        const char* at = text;
        const char* const end = text + length;
        while (at < end)
        {
            const auto* lineFeed = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
            const char* const runEnd = lineFeed != nullptr ? lineFeed : end;
            if (runEnd > at)
            {
                pending.append(at, static_cast<size_t>(runEnd - at));
                afterCarriageReturn = runEnd[-1] == '\r';
            }
            if (lineFeed == nullptr)
                break;
            if (!afterCarriageReturn)
                pending += '\r';
            pending += '\n';
            afterCarriageReturn = false;
            at = lineFeed + 1;
        }
        return pending.size() < FLUSH_SIZE || flush();
    }

    // A CR LF: what write("\r\n", 2) appends, without its search.
    bool writeLineEnd()
    {
        if (failed)
            return false;
        pending.append("\r\n", 2);
        afterCarriageReturn = false;
        return pending.size() < FLUSH_SIZE || flush();
    }

    bool flush()
    {
        if (!failed && !pending.empty() && file.isOpen())
            failed = file.write(pending.data(), pending.size()) != plat::Rc::Ok;
        pending.clear();
        return !failed;
    }

    // True when every byte reached the file and it closed cleanly.
    bool close()
    {
        const bool flushed = flush();
        // Closed already through a copy that shares it: nothing was lost.
        const plat::Rc closed = file.close();
        return (closed == plat::Rc::Ok || closed == plat::Rc::NotOpen) && flushed;
    }
};

GsiPrintfOutputHelperC* GsiPrintfOutputHelperC::m_sOutputHelper = nullptr;

GsiPrintfOutputHelperC::GsiPrintfOutputHelperC() = default;

GsiPrintfOutputHelperC::~GsiPrintfOutputHelperC() = default;

GsiPrintfOutputHelperC& GsiPrintfOutputHelperC::operator=(const GsiPrintfOutputHelperC& other)
{
    if (this != &other)
    {
        m_stream = other.m_stream;
        m_open = other.m_open;
        std::memcpy(m_fileName, other.m_fileName, sizeof m_fileName);
        m_outputDevice = other.m_outputDevice;
    }
    return *this;
}

GsiPrintfOutputHelperC* GsiPrintfOutputHelperC::Instance()
{
    if (m_sOutputHelper == nullptr)
        m_sOutputHelper = new (std::nothrow) GsiPrintfOutputHelperC();
    return m_sOutputHelper;
}

void GsiPrintfOutputHelperC::CleanUp()
{
    if (m_sOutputHelper == nullptr)
        return;
    m_sOutputHelper->CloseFile();
    delete m_sOutputHelper;
    m_sOutputHelper = nullptr;
}

GsiPrintfOutputHelperC::OutputDeviceT GsiPrintfOutputHelperC::GetOutputDevice()
{
    return m_outputDevice;
}

void GsiPrintfOutputHelperC::SetOutputDevice(OutputDeviceT device)
{
    m_outputDevice = device;
}

bool GsiPrintfOutputHelperC::SetFileName(const char16_t* name)
{
    size_t n = 0;
    if (name != nullptr)
        while (n < FILE_NAME_SIZE - 1 && name[n] != u'\0')
        {
            m_fileName[n] = name[n];
            ++n;
        }
    m_fileName[n] = u'\0';
    return true;
}

bool GsiPrintfOutputHelperC::OpenFile()
{
    if (m_fileName[0] == u'\0')
    {
        FSMgrIC* fs = FSMgrIC::instance();
        if (fs == nullptr)
            fs = FSMgrC::getInstance();
        std::u16string path = fs->getInternalMemoryPath();
        path += u"\\default.xml";
        SetFileName(path.c_str());
    }
    CloseFile();
    auto stream = std::shared_ptr<StreamT>(new (std::nothrow) StreamT());
    if (stream == nullptr ||
        stream->file.open(m_fileName, plat::FileAccessT::Write, plat::FileCreateT::CreateAlways) != plat::Rc::Ok)
        return false;
    m_stream = stream;
    m_open = true;
    return true;
}

bool GsiPrintfOutputHelperC::IsFileOpen()
{
    return m_open && m_stream != nullptr;
}

bool GsiPrintfOutputHelperC::CloseFile()
{
    if (!m_open || m_stream == nullptr)
        return false;
    const bool closed = m_stream->close();
    m_stream.reset();
    m_open = false;
    return closed;
}

bool GsiPrintfOutputHelperC::FlushFile()
{
    return IsFileOpen() && m_stream->flush();
}

bool GsiPrintfOutputHelperC::DeleteCurrFile()
{
    CloseFile();
    if (m_fileName[0] == u'\0')
        return false;
    return plat::deleteFile(m_fileName) == plat::Rc::Ok;
}

bool GsiPrintfOutputHelperC::IsFileEnd(const char* text)
{
    return text != nullptr && text[0] == END_OF_FILE && text[1] == '\0';
}

bool GsiPrintfOutputHelperC::WriteToFile(const char* text, bool newLine)
{
    if (text == nullptr || text[0] == '\0' || !IsFileOpen())
        return false;
    if (IsFileEnd(text))
        return CloseFile();
    // A copy that shares the file may have closed it.
    if (!m_stream->file.isOpen())
        return false;
    bool written = m_stream->write(text, std::strlen(text));
    if (newLine)
        written = m_stream->write("\n", 1) && written;
    return written;
}

bool GsiPrintfOutputHelperC::WriteLineToFile(const char* text, size_t length)
{
    if (text == nullptr || !IsFileOpen() || !m_stream->file.isOpen())
        return false;
    return (length == 0 || m_stream->write(text, length)) && m_stream->writeLineEnd();
}
