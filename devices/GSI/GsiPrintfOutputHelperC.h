#pragma once
#include <memory>

#include "devices/interface/DunvExport.h"

// Where the export code sends its formatted lines, and the output file it
// writes them into. One shared instance, used from the application thread
// only (no lock). Writing over the serial interface is the callers' own
// business when the device is not the file.
//
// The file is written in the instrument's text mode: a line feed goes out
// as CR LF, and a CR LF the caller writes itself stays CR LF. Written text
// is collected and reaches the file in large writes, at the latest when the
// file is closed (CloseFile, the end-of-file text, CleanUp) or flushed;
// whoever looks at the file while it is open flushes it first. Once a write
// of the file fails, every later write, flush and close of it answers false.
class DUNV_API GsiPrintfOutputHelperC
{
public:
    enum OutputDeviceT : int
    {
        OUTPUT_SERIAL = 1,
        OUTPUT_FILE = 2,
    };

    // Characters of the file name, terminator included.
    static const int FILE_NAME_SIZE = 256;
    // The text that closes the file instead of being written (SUB).
    static const char END_OF_FILE = 26;

    // The one instance, created on first call (serial device, no file);
    // null only when memory is exhausted.
    static GsiPrintfOutputHelperC* Instance();
    // Closes an open file and frees the instance; the next Instance creates
    // a fresh one.
    static void CleanUp();

    // Does not close the file: CleanUp, CloseFile or the end-of-file text do.
    ~GsiPrintfOutputHelperC();
    // Copies every field; both then share the one open file.
    GsiPrintfOutputHelperC& operator=(const GsiPrintfOutputHelperC& other);

    OutputDeviceT GetOutputDevice();
    void SetOutputDevice(OutputDeviceT device);
    // Keeps at most 255 characters; null clears the name. Always true.
    bool SetFileName(const char16_t* name);
    const char16_t* GetFileName() const { return m_fileName; }
    // Opens (and empties) the file of the stored name, or "\default.xml" in
    // internal memory when no name is set; an open file is closed first.
    bool OpenFile();
    bool IsFileOpen();
    // True when an open file was closed with every byte written; false
    // without an open file or when a write or the close failed (the file is
    // closed either way).
    bool CloseFile();
    // Writes the collected text into the open file; false without an open
    // file or when a write of it failed.
    bool FlushFile();
    // Closes an open file and deletes the file of the stored name.
    bool DeleteCurrFile();
    bool IsFileEnd(const char* text);
    // Writes the text (and a line end when newLine is set). The end-of-file
    // text closes the file instead. False for null or empty texts, without
    // an open file, or once a write of the file has failed (a failure can
    // show at a later write, the flush or the close).
    bool WriteToFile(const char* text, bool newLine);
    // One line of an export: the text of the given length (it may be
    // empty; the end-of-file text is not meant here) and then a CR LF, the
    // bytes two WriteToFile calls (the text, then "\r\n") would write, the
    // line end only when the text was written. False where WriteToFile
    // would be.
    bool WriteLineToFile(const char* text, size_t length);

private:
    struct StreamT;

    GsiPrintfOutputHelperC();
    GsiPrintfOutputHelperC(const GsiPrintfOutputHelperC&) = delete;

    static GsiPrintfOutputHelperC* m_sOutputHelper;

    std::shared_ptr<StreamT> m_stream;
    bool m_open = false;
    char16_t m_fileName[FILE_NAME_SIZE] = {};
    OutputDeviceT m_outputDevice = OUTPUT_SERIAL;
};
