#include "devices/GSI/GsiPrintfOutputHelperC.h"

#include <cstring>
#include <new>
#include <string>

#include "devices/FSMgr/FSMgrC.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"

// The open output file and what text mode needs to know: whether the last
// character written was a CR, so a CR LF written by the caller is not
// doubled.
struct GsiPrintfOutputHelperC::StreamT
{
    plat::FileC file;
    bool afterCarriageReturn = false;

    bool write(const char* text, size_t length)
    {
        std::string out;
        out.reserve(length + 8);
        for (size_t i = 0; i < length; ++i)
        {
            const char c = text[i];
            if (c == '\n' && !afterCarriageReturn)
                out += '\r';
            out += c;
            afterCarriageReturn = c == '\r';
        }
        return file.write(out.data(), out.size()) == plat::Rc::Ok;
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
    m_stream->file.close();
    m_stream.reset();
    m_open = false;
    return true;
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
