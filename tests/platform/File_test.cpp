#include "platform/FileC.h"
#include "platform/FileCopyProbe.h"
#include "platform/FileSystem.h"
#include "support/TempRootC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

using namespace plat;
namespace fs = std::filesystem;

namespace
{

class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        fs::create_directories(m_root.host("Internal Memory/Data"));
    }

    void put(const std::string& relative, const std::string& content)
    {
        std::ofstream(m_root.host(relative), std::ios::binary) << content;
    }

    std::string get(const std::string& relative)
    {
        std::ifstream in(m_root.host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::set<std::string> names(const std::string& relative)
    {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(m_root.host(relative))) {
            out.insert(e.path().filename().string());
        }
        return out;
    }

    TempRootC m_root;
};

} // namespace

TEST_F(FileTest, OpenDispositions)
{
    put("Internal Memory/Data/old.txt", "old content");
    struct CaseT
    {
        const char16_t* path;
        FileAccessT access;
        FileCreateT create;
        Rc rc;
        const char* contentAfter; // nullptr: the file must not exist
    };
    const CaseT cases[] = {
        {u"\\Internal Memory\\Data\\missing.txt", FileAccessT::Read, FileCreateT::OpenExisting, Rc::NotFound, nullptr},
        {u"\\Internal Memory\\Data\\missing.txt", FileAccessT::Write, FileCreateT::TruncateExisting, Rc::NotFound, nullptr},
        {u"\\Internal Memory\\Nowhere\\new.txt", FileAccessT::Write, FileCreateT::CreateAlways, Rc::NotFound, nullptr},
        {u"\\Internal Memory\\Data\\old.txt", FileAccessT::Write, FileCreateT::CreateNew, Rc::Exists, "old content"},
        {u"\\Internal Memory\\Data\\OLD.TXT", FileAccessT::ReadWrite, FileCreateT::OpenAlways, Rc::Ok, "old content"},
        {u"\\Internal Memory\\Data\\old.txt", FileAccessT::Read, FileCreateT::CreateAlways, Rc::InvalidArgument, "old content"},
        {u"\\Internal Memory\\Data\\new.txt", FileAccessT::Read, FileCreateT::OpenAlways, Rc::Ok, ""},
        {u"\\Internal Memory\\Data\\new2.txt", FileAccessT::Write, FileCreateT::CreateNew, Rc::Ok, ""},
        {u"\\Internal Memory\\Data\\old.txt", FileAccessT::Write, FileCreateT::CreateAlways, Rc::Ok, ""},
        {u"\\Internal Memory\\Data", FileAccessT::Read, FileCreateT::OpenExisting, Rc::IsDirectory, nullptr},
        {u"\\Internal Memory\\Data\\old.txt\\below", FileAccessT::Read, FileCreateT::OpenExisting, Rc::NotFound, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rcName(c.rc)));
        FileC file;
        EXPECT_EQ(file.open(c.path, c.access, c.create), c.rc);
        EXPECT_EQ(file.isOpen(), c.rc == Rc::Ok);
        file.close();
        if (c.contentAfter != nullptr) {
            EXPECT_TRUE(fileExists(c.path));
            uint64_t size = 99;
            EXPECT_EQ(getFileSize(c.path, size), Rc::Ok);
            EXPECT_EQ(size, std::string(c.contentAfter).size());
        } else if (c.rc != Rc::IsDirectory) {
            EXPECT_FALSE(fileExists(c.path));
        }
    }
}

TEST_F(FileTest, FailedOpenLeavesTheHandleClosed)
{
    put("Internal Memory/Data/a.txt", "a");
    FileC file;
    ASSERT_EQ(file.open(u"\\Internal Memory\\Data\\a.txt", FileAccessT::Read, FileCreateT::OpenExisting), Rc::Ok);
    EXPECT_EQ(file.open(u"\\Internal Memory\\Data\\b.txt", FileAccessT::Read, FileCreateT::OpenExisting), Rc::NotFound);
    EXPECT_FALSE(file.isOpen());
    char c = 0;
    size_t got = 7;
    EXPECT_EQ(file.read(&c, 1, got), Rc::NotOpen);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(file.write("x", 1), Rc::NotOpen);
    int64_t pos = 0;
    EXPECT_EQ(file.seek(0, FileSeekT::Begin), Rc::NotOpen);
    EXPECT_EQ(file.tell(pos), Rc::NotOpen);
    EXPECT_EQ(file.close(), Rc::NotOpen);
}

TEST_F(FileTest, ReadWriteSeekAndResize)
{
    FileC file;
    ASSERT_EQ(file.open(u"\\Internal Memory\\Data\\f.bin", FileAccessT::ReadWrite, FileCreateT::CreateAlways), Rc::Ok);
    size_t written = 0;
    ASSERT_EQ(file.write("0123456789", 10, written), Rc::Ok);
    EXPECT_EQ(written, 10u);

    int64_t pos = -1;
    ASSERT_EQ(file.seek(-4, FileSeekT::End, &pos), Rc::Ok);
    EXPECT_EQ(pos, 6);
    char buffer[16] = {};
    size_t got = 0;
    ASSERT_EQ(file.read(buffer, sizeof buffer, got), Rc::Ok);
    EXPECT_EQ(std::string(buffer, got), "6789");
    ASSERT_EQ(file.read(buffer, sizeof buffer, got), Rc::Ok); // end of file: zero bytes, no error
    EXPECT_EQ(got, 0u);

    ASSERT_EQ(file.seek(2, FileSeekT::Begin), Rc::Ok);
    ASSERT_EQ(file.seek(1, FileSeekT::Current, &pos), Rc::Ok);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(file.seek(-1, FileSeekT::Begin), Rc::InvalidArgument);
    ASSERT_EQ(file.tell(pos), Rc::Ok);
    EXPECT_EQ(pos, 3); // a refused seek leaves the position

    ASSERT_EQ(file.write("AB", 2), Rc::Ok);
    ASSERT_EQ(file.setEndOfFile(), Rc::Ok);
    uint64_t size = 0;
    ASSERT_EQ(file.size(size), Rc::Ok);
    EXPECT_EQ(size, 5u);

    // Seeking past the end and writing fills the gap with zeros.
    ASSERT_EQ(file.seek(8, FileSeekT::Begin), Rc::Ok);
    ASSERT_EQ(file.write("Z", 1), Rc::Ok);
    ASSERT_EQ(file.flush(true), Rc::Ok);
    ASSERT_EQ(file.close(), Rc::Ok);
    EXPECT_EQ(get("Internal Memory/Data/f.bin"), std::string("012AB\0\0\0Z", 9));
}

TEST_F(FileTest, AccessDirectionAndAppend)
{
    put("Internal Memory/Data/log.txt", "one\n");
    FileC reader;
    ASSERT_EQ(reader.open(u"\\Internal Memory\\Data\\log.txt", FileAccessT::Read, FileCreateT::OpenExisting), Rc::Ok);
    EXPECT_EQ(reader.write("x", 1), Rc::AccessDenied);

    FileC appender;
    ASSERT_EQ(appender.open(u"\\Internal Memory\\Data\\log.txt", FileAccessT::Append, FileCreateT::OpenAlways), Rc::Ok);
    ASSERT_EQ(appender.seek(0, FileSeekT::Begin), Rc::Ok);
    ASSERT_EQ(appender.write("two\n", 4), Rc::Ok); // still lands at the end
    char c = 0;
    size_t got = 0;
    EXPECT_EQ(appender.read(&c, 1, got), Rc::AccessDenied);
    appender.close();
    EXPECT_EQ(get("Internal Memory/Data/log.txt"), "one\ntwo\n");

    // The handle moves with its file.
    FileC moved = std::move(reader);
    EXPECT_FALSE(reader.isOpen());
    ASSERT_TRUE(moved.isOpen());
    char buffer[8] = {};
    ASSERT_EQ(moved.read(buffer, 8, got), Rc::Ok);
    EXPECT_EQ(std::string(buffer, got), "one\ntwo\n");
}

TEST_F(FileTest, AttributesAndReadOnlyProtection)
{
    put("Internal Memory/Data/ro.txt", "keep");
    put("Internal Memory/Data/.hidden", "h");
    const char16_t* ro = u"\\Internal Memory\\Data\\ro.txt";

    uint32_t attributes = 0;
    ASSERT_EQ(getAttributes(ro, attributes), Rc::Ok);
    EXPECT_EQ(attributes, uint32_t(FA_ARCHIVE));
    ASSERT_EQ(getAttributes(u"\\Internal Memory\\Data", attributes), Rc::Ok);
    EXPECT_EQ(attributes, uint32_t(FA_DIRECTORY));
    ASSERT_EQ(getAttributes(u"\\Internal Memory\\Data\\.HIDDEN", attributes), Rc::Ok);
    EXPECT_EQ(attributes, uint32_t(FA_ARCHIVE | FA_HIDDEN));
    EXPECT_EQ(getAttributes(u"\\Internal Memory\\Data\\none", attributes), Rc::NotFound);
    EXPECT_TRUE(isDirectory(u"\\internal memory\\data"));
    EXPECT_FALSE(isDirectory(ro));

    ASSERT_EQ(setAttributes(ro, FA_READONLY), Rc::Ok);
    ASSERT_EQ(getAttributes(ro, attributes), Rc::Ok);
    EXPECT_EQ(attributes, uint32_t(FA_ARCHIVE | FA_READONLY));

    // Refused for every user, root included, and nothing changes.
    FileC file;
    EXPECT_EQ(file.open(ro, FileAccessT::Write, FileCreateT::OpenExisting), Rc::AccessDenied);
    EXPECT_EQ(file.open(ro, FileAccessT::Write, FileCreateT::CreateAlways), Rc::AccessDenied);
    EXPECT_EQ(deleteFile(ro), Rc::AccessDenied);
    put("Internal Memory/Data/other.txt", "other");
    EXPECT_EQ(copyFile(u"\\Internal Memory\\Data\\other.txt", ro, false), Rc::AccessDenied);
    EXPECT_EQ(moveFile(u"\\Internal Memory\\Data\\other.txt", ro, true), Rc::AccessDenied);
    EXPECT_EQ(get("Internal Memory/Data/ro.txt"), "keep");
    ASSERT_EQ(file.open(ro, FileAccessT::Read, FileCreateT::OpenExisting), Rc::Ok);
    file.close();

    // The usual "make it normal, then delete" works.
    ASSERT_EQ(setAttributes(ro, FA_NORMAL), Rc::Ok);
    ASSERT_EQ(getAttributes(ro, attributes), Rc::Ok);
    EXPECT_EQ(attributes, uint32_t(FA_ARCHIVE));
    EXPECT_EQ(deleteFile(ro), Rc::Ok);
    EXPECT_FALSE(fileExists(ro));
}

TEST_F(FileTest, DeleteAndMove)
{
    put("Internal Memory/Data/a.txt", "A");
    put("Internal Memory/Data/b.txt", "B");
    fs::create_directories(m_root.host("Hard Disk/Sub/Deep"));
    EXPECT_EQ(deleteFile(u"\\Internal Memory\\Data\\none.txt"), Rc::NotFound);
    EXPECT_EQ(deleteFile(u"\\Internal Memory\\Data"), Rc::IsDirectory);

    EXPECT_EQ(moveFile(u"\\Internal Memory\\Data\\a.txt", u"\\Internal Memory\\Data\\B.TXT"), Rc::Exists);
    EXPECT_EQ(get("Internal Memory/Data/b.txt"), "B");
    EXPECT_EQ(moveFile(u"\\Internal Memory\\Data\\a.txt", u"\\Internal Memory\\Data\\B.TXT", true), Rc::Ok);
    EXPECT_EQ(get("Internal Memory/Data/b.txt"), "A");
    EXPECT_EQ(names("Internal Memory/Data"), std::set<std::string>{"b.txt"});

    // A change of case only is a rename, not a clash.
    EXPECT_EQ(moveFile(u"\\Internal Memory\\Data\\b.txt", u"\\Internal Memory\\Data\\Report.TXT"), Rc::Ok);
    EXPECT_EQ(moveFile(u"\\Internal Memory\\Data\\REPORT.txt", u"\\Internal Memory\\Data\\Report.txt"), Rc::Ok);
    EXPECT_EQ(names("Internal Memory/Data"), std::set<std::string>{"Report.txt"});

    EXPECT_EQ(moveFile(u"\\Internal Memory\\Data\\none", u"\\Internal Memory\\x"), Rc::NotFound);
    EXPECT_EQ(moveFile(u"\\Internal Memory\\Data\\Report.txt", u"\\Nowhere\\x.txt"), Rc::NotFound);
    // Folders move with their content but never replace anything.
    EXPECT_EQ(moveFile(u"\\Hard Disk\\Sub", u"\\Internal Memory\\Data\\Report.txt", true), Rc::AccessDenied);
    EXPECT_EQ(moveFile(u"\\Hard Disk\\Sub", u"\\Hard Disk\\Sub\\Deep\\Inside"), Rc::InvalidArgument);
    EXPECT_EQ(moveFile(u"\\hard disk\\sub", u"\\Hard Disk\\Moved"), Rc::Ok);
    EXPECT_TRUE(isDirectory(u"\\Hard Disk\\Moved\\Deep"));
    EXPECT_EQ(moveFile(u"\\", u"\\Hard Disk\\Root"), Rc::AccessDenied);
}

TEST_F(FileTest, CopyIsCompleteAndNeverClobbersByAccident)
{
    std::string big(300000, '\0');
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7);
    }
    put("Internal Memory/Data/src.bin", big);
    put("Internal Memory/Data/dst.bin", "existing");
    const char16_t* src = u"\\Internal Memory\\Data\\src.bin";
    const char16_t* dst = u"\\Internal Memory\\Data\\dst.bin";

    EXPECT_EQ(copyFile(src, u"\\Internal Memory\\Data\\DST.BIN", true), Rc::Exists);
    EXPECT_EQ(get("Internal Memory/Data/dst.bin"), "existing");
    EXPECT_EQ(copyFile(src, dst, false), Rc::Ok);
    EXPECT_EQ(get("Internal Memory/Data/dst.bin"), big);

    // Onto itself would truncate the source before reading it.
    EXPECT_EQ(copyFile(src, u"\\Internal Memory\\Data\\SRC.bin", false), Rc::InvalidArgument);
    EXPECT_EQ(get("Internal Memory/Data/src.bin"), big);

    ASSERT_EQ(setAttributes(src, FA_READONLY), Rc::Ok);
    EXPECT_EQ(copyFile(src, u"\\Internal Memory\\Data\\copy.bin", true), Rc::Ok);
    uint32_t attributes = 0;
    ASSERT_EQ(getAttributes(u"\\Internal Memory\\Data\\copy.bin", attributes), Rc::Ok);
    EXPECT_TRUE(attributes & FA_READONLY);
    int64_t srcTime = 0;
    int64_t copyTime = 1;
    ASSERT_EQ(getLastWriteTime(src, srcTime), Rc::Ok);
    ASSERT_EQ(getLastWriteTime(u"\\Internal Memory\\Data\\copy.bin", copyTime), Rc::Ok);
    EXPECT_EQ(srcTime, copyTime);
    EXPECT_LT(std::abs(srcTime - static_cast<int64_t>(std::time(nullptr))), 300);

    EXPECT_EQ(copyFile(u"\\Internal Memory\\Data\\none", dst, false), Rc::NotFound);
    EXPECT_EQ(copyFile(src, u"\\Nowhere\\x.bin", false), Rc::NotFound);
    EXPECT_EQ(copyFile(u"\\Internal Memory\\Data", u"\\x", false), Rc::IsDirectory);
    EXPECT_EQ(copyFile(src, u"\\Internal Memory", false), Rc::IsDirectory);
    // No temporary file is left behind by any of it.
    EXPECT_EQ(names("Internal Memory/Data"), (std::set<std::string>{"copy.bin", "dst.bin", "src.bin"}));
}

namespace
{
// How the kernel's in-place copy answers in the next case. It copies by
// read and write itself (moving both offsets as the kernel does), so the
// cases do not depend on what this machine's file systems offer.
struct RangeAnswerT
{
    const char* what;
    size_t copiesFirst; // bytes it copies before it answers otherwise
    ssize_t thenReturns;  // 0 (stops short) or -1
    int thenErrno;
    Rc rc;
};
RangeAnswerT s_rangeAnswer{};
size_t s_rangeCopied = 0;
int s_rangeCalls = 0;

ssize_t answeringCopyRange(int in, off_t*, int out, off_t*, size_t length, unsigned)
{
    ++s_rangeCalls;
    const size_t room = s_rangeAnswer.copiesFirst - std::min(s_rangeCopied, s_rangeAnswer.copiesFirst);
    if (room == 0) {
        errno = s_rangeAnswer.thenErrno;
        if (s_rangeAnswer.thenErrno == EINTR) {
            s_rangeAnswer.copiesFirst = SIZE_MAX; // answered once, then copies
        }
        return s_rangeAnswer.thenReturns;
    }
    char buffer[10000];
    const ssize_t n = ::read(in, buffer, std::min({length, room, sizeof buffer}));
    if (n > 0 && ::write(out, buffer, static_cast<size_t>(n)) != n) {
        return -1;
    }
    if (n > 0) {
        s_rangeCopied += static_cast<size_t>(n);
    }
    return n;
}
} // namespace

// Where the kernel cannot copy in place (another file system, none of its
// own, a refusal it may give, a copy that stops short), the rest is copied
// by read and write: the target whole, with its time, and no temporary
// left. A real failure of the kernel's copy fails the copy.
TEST_F(FileTest, ACopyTheKernelCannotMakeInPlaceIsFinishedByReadAndWrite)
{
    std::string big(200003, '\0');
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 13 + i / 256);
    }
    put("Internal Memory/Data/src.bin", big);
    const char16_t* src = u"\\Internal Memory\\Data\\src.bin";
    const char16_t* dst = u"\\Internal Memory\\Data\\dst.bin";
    int64_t srcTime = 0;
    ASSERT_EQ(getLastWriteTime(src, srcTime), Rc::Ok);
    const RangeAnswerT answers[] = {
        {"another file system", 0, -1, EXDEV, Rc::Ok},
        {"no copy of its own", 0, -1, ENOSYS, Rc::Ok},
        {"not offered for these files", 0, -1, EOPNOTSUPP, Rc::Ok},
        {"refused as invalid", 0, -1, EINVAL, Rc::Ok},
        {"stops short at once", 0, 0, 0, Rc::Ok},
        {"stops short part way", 70000, 0, 0, Rc::Ok},
        {"another file system part way", 100000, -1, EXDEV, Rc::Ok},
        {"interrupted, then copies", 30000, -1, EINTR, Rc::Ok},
        {"copies it all", SIZE_MAX, 0, 0, Rc::Ok},
        {"the disk full", 50000, -1, ENOSPC, Rc::DiskFull},
        {"an I/O error", 0, -1, EIO, Rc::IoError},
    };
    for (const RangeAnswerT& answer : answers) {
        SCOPED_TRACE(answer.what);
        std::filesystem::remove(m_root.host("Internal Memory/Data/dst.bin"));
        put("Internal Memory/Data/dst.bin", "the old target");
        s_rangeAnswer = answer;
        s_rangeCopied = 0;
        s_rangeCalls = 0;
        detail::setCopyRange(answeringCopyRange);
        const Rc rc = copyFile(src, dst, false);
        detail::setCopyRange(nullptr);
        EXPECT_EQ(rc, answer.rc);
        EXPECT_GE(s_rangeCalls, 1) << "the kernel's copy is tried first";
        if (answer.rc == Rc::Ok) {
            EXPECT_EQ(get("Internal Memory/Data/dst.bin"), big);
            int64_t copyTime = 1;
            ASSERT_EQ(getLastWriteTime(dst, copyTime), Rc::Ok);
            EXPECT_EQ(copyTime, srcTime);
        } else {
            EXPECT_EQ(get("Internal Memory/Data/dst.bin"), "the old target");
        }
        EXPECT_EQ(names("Internal Memory/Data"), (std::set<std::string>{"dst.bin", "src.bin"}));
    }
    // An empty file, and the system's own copy again.
    put("Internal Memory/Data/empty.bin", "");
    EXPECT_EQ(copyFile(u"\\Internal Memory\\Data\\empty.bin", u"\\Internal Memory\\Data\\empty2.bin", true), Rc::Ok);
    EXPECT_EQ(get("Internal Memory/Data/empty2.bin"), "");
    EXPECT_EQ(copyFile(src, u"\\Internal Memory\\Data\\again.bin", true), Rc::Ok);
    EXPECT_EQ(get("Internal Memory/Data/again.bin"), big);
}

// A copy killed before its rename leaves its temporary beside the target:
// the start removes every one in the tree, and nothing else (names that
// only look alike, a folder of that name, a link of that name and what it
// leads to, what lies behind a link to a folder).
TEST_F(FileTest, TheStartRemovesTheTemporariesOfKilledCopiesAndNothingElse)
{
    const std::string left[] = {"Internal Memory/.~copy-Ab3xY9", "Internal Memory/Data/.~copy-q1w2e3",
                                "Hard Disk/Backup/DB/.~copy-ZZZZZZ", ".~copy-000000"};
    const std::string kept[] = {"Internal Memory/.~copy-abc12",   "Internal Memory/.~copy-abc1234",
                                "Internal Memory/.~copy-ab-123",  "Internal Memory/x.~copy-abc123",
                                "Internal Memory/.~copy-abc123~", "Internal Memory/tmpUpda.fw",
                                "Hard Disk/Backup/DB/job-A-01.db"};
    fs::create_directories(m_root.host("Hard Disk/Backup/DB"));
    fs::create_directories(m_root.host("Internal Memory/.~copy-folder/.~copy-dir123"));
    for (const std::string& path : left) {
        put(path, std::string(1000, 'L'));
    }
    for (const std::string& path : kept) {
        put(path, "kept");
    }
    // Links of the name, and a folder link leading outside the root with a
    // temporary's name in it.
    std::ofstream(m_root.outside() + "/.~copy-out123") << "outside";
    fs::create_symlink(m_root.outside() + "/.~copy-out123", m_root.host("Internal Memory/.~copy-link12"));
    fs::create_directory_symlink(m_root.outside(), m_root.host("Internal Memory/Data/out"));

    EXPECT_EQ(removeCopyLeftovers(), std::size(left));
    for (const std::string& path : left) {
        EXPECT_FALSE(fs::exists(m_root.host(path))) << path;
    }
    for (const std::string& path : kept) {
        EXPECT_EQ(get(path), "kept") << path;
    }
    EXPECT_TRUE(fs::is_directory(m_root.host("Internal Memory/.~copy-folder/.~copy-dir123")));
    EXPECT_TRUE(fs::is_symlink(m_root.host("Internal Memory/.~copy-link12")));
    EXPECT_TRUE(fs::exists(m_root.outside() + "/.~copy-out123"));
    // A start with none left removes none.
    EXPECT_EQ(removeCopyLeftovers(), 0u);
}

// The path check and the open are apart in time: a folder swapped for a link
// to the outside in between must not let the open through.
TEST_F(FileTest, LinkSwappedInAfterTheCheckIsRefusedAtTheOpen)
{
    fs::create_directories(m_root.host("Data"));
    std::ofstream(m_root.host("Data/f.txt")) << "inside";
    std::ofstream(m_root.outside() + "/f.txt") << "outside";
    std::string host;
    ASSERT_EQ(mapPath(u"\\Data\\f.txt", host), Rc::Ok);
    fs::remove_all(m_root.host("Data"));
    fs::create_directory_symlink(m_root.outside(), m_root.host("Data"));
    for (int flags : {O_RDONLY, O_RDWR, O_WRONLY | O_CREAT | O_TRUNC}) {
        errno = 0;
        const int fd = openInRoot(host, flags, 0600);
        EXPECT_LT(fd, 0) << flags;
        EXPECT_EQ(errno, EXDEV) << flags;
        if (fd >= 0) {
            ::close(fd);
        }
    }
    std::ifstream in(m_root.outside() + "/f.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside");
    // Links that stay inside the root still open.
    fs::remove(m_root.host("Data"));
    fs::create_directories(m_root.host("Real"));
    std::ofstream(m_root.host("Real/f.txt")) << "real";
    fs::create_directory_symlink("Real", m_root.host("Data"));
    FileC file;
    ASSERT_EQ(file.open(u"\\Data\\f.txt", FileAccessT::Read, FileCreateT::OpenExisting), Rc::Ok);
    char text[8] = {};
    size_t got = 0;
    ASSERT_EQ(file.read(text, sizeof text, got), Rc::Ok);
    EXPECT_EQ(std::string(text, got), "real");
    // Also one written with an absolute host path.
    fs::create_directory_symlink(m_root.host("Real"), m_root.host("Absolute"));
    FileC absolute;
    ASSERT_EQ(absolute.open(u"\\Absolute\\new.txt", FileAccessT::Write, FileCreateT::CreateNew), Rc::Ok);
    EXPECT_TRUE(fs::exists(m_root.host("Real/new.txt")));
}

// The open takes the root it resolved before without looking at it again;
// the root folder itself swapped for a link (or gone) after the path was
// mapped must still not let the open through, nor open anything outside.
TEST_F(FileTest, RootSwappedAfterTheCheckIsRefusedAtTheOpen)
{
    std::ofstream(m_root.host("f.txt")) << "inside";
    std::ofstream(m_root.outside() + "/f.txt") << "outside";
    std::string host;
    ASSERT_EQ(mapPath(u"\\f.txt", host), Rc::Ok);
    // Opened once, so the resolved root is kept.
    const int first = openInRoot(host, O_RDONLY);
    ASSERT_GE(first, 0);
    ::close(first);

    const std::string moved = m_root.root() + "-moved";
    fs::rename(m_root.root(), moved);
    struct CaseT
    {
        const char* what;
        bool link;
    };
    for (const CaseT& c : {CaseT{"replaced by a link to the outside", true}, CaseT{"gone", false}}) {
        if (c.link) {
            fs::create_directory_symlink(m_root.outside(), m_root.root());
        }
        errno = 0;
        const int fd = openInRoot(host, O_RDONLY);
        EXPECT_LT(fd, 0) << c.what;
        EXPECT_NE(errno, 0) << c.what;
        if (fd >= 0) {
            ::close(fd);
        }
        fs::remove(m_root.root());
    }
    fs::rename(moved, m_root.root());
    std::ifstream in(m_root.outside() + "/f.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside");
}

TEST_F(FileTest, Folders)
{
    EXPECT_EQ(createDirectory(u"\\Internal Memory\\Data"), Rc::Exists);
    EXPECT_EQ(createDirectory(u"\\Internal Memory\\A\\B"), Rc::NotFound);
    EXPECT_EQ(createDirectoryTree(u"\\internal memory\\A\\B\\C"), Rc::Ok);
    EXPECT_TRUE(fs::is_directory(m_root.host("Internal Memory/A/B/C")));
    EXPECT_EQ(createDirectoryTree(u"\\Internal Memory\\A\\B\\C"), Rc::Ok);
    put("Internal Memory/A/file", "f");
    EXPECT_EQ(createDirectoryTree(u"\\Internal Memory\\A\\file\\X"), Rc::NotDirectory);

    EXPECT_EQ(removeDirectory(u"\\Internal Memory\\A"), Rc::NotEmpty);
    EXPECT_EQ(removeDirectory(u"\\Internal Memory\\A\\file"), Rc::NotDirectory);
    EXPECT_EQ(removeDirectory(u"\\Internal Memory\\A\\none"), Rc::NotFound);
    EXPECT_EQ(removeDirectory(u"\\Internal Memory\\A\\B\\C"), Rc::Ok);
    EXPECT_EQ(removeDirectory(u"\\"), Rc::AccessDenied);
    EXPECT_EQ(removeDirectoryTree(u"\\"), Rc::AccessDenied);

    // A tree with a read-only file and a link to the outside: the link goes,
    // what it points at stays.
    put("Internal Memory/A/B/ro.txt", "r");
    ASSERT_EQ(setAttributes(u"\\Internal Memory\\A\\B\\ro.txt", FA_READONLY), Rc::Ok);
    put("../outside/precious.txt", "p");
    fs::create_symlink(m_root.outside(), m_root.host("Internal Memory/A/B/out"));
    EXPECT_EQ(removeDirectoryTree(u"\\Internal Memory\\A\\file"), Rc::NotDirectory);
    EXPECT_EQ(removeDirectoryTree(u"\\Internal Memory\\a"), Rc::Ok);
    EXPECT_FALSE(fs::exists(m_root.host("Internal Memory/A")));
    EXPECT_TRUE(fs::exists(m_root.outside() + "/precious.txt"));
    EXPECT_EQ(removeDirectoryTree(u"\\Internal Memory\\A"), Rc::NotFound);
}

// A folder is synced where a folder of the tree is named; anything else is
// refused with the reason, a link out of the root included.
TEST_F(FileTest, AFolderIsSyncedOnlyWhereTheTreeHasAFolder)
{
    put("Internal Memory/Data/file", "f");
    fs::create_symlink(m_root.outside(), m_root.host("Internal Memory/out"));
    const struct
    {
        const char16_t* path;
        Rc rc;
    } cases[] = {
        {u"\\Internal Memory\\Data", Rc::Ok},
        {u"\\internal memory\\DATA", Rc::Ok},
        {u"\\", Rc::Ok},
        {u"\\Internal Memory\\Data\\file", Rc::NotDirectory},
        {u"\\Internal Memory\\None", Rc::NotFound},
        {u"\\Internal Memory\\out", Rc::OutsideRoot},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(syncDirectory(c.path), c.rc) << rcName(c.rc);
    }
}

// A folder that is there already is taken as it stands, whatever lies on
// the way: only a real folder, or a link inside the root to one, is a
// folder; a file, a link to a file, a dangling link or a link out of the
// root is refused as before, and nothing is made anywhere.
TEST_F(FileTest, ATreeThatExistsIsTakenOnlyWhereItIsARealFolderInsideTheRoot)
{
    fs::create_directories(m_root.host("Internal Memory/Real/Deep"));
    put("Internal Memory/file", "f");
    fs::create_directory_symlink(m_root.host("Internal Memory/Real"), m_root.host("Internal Memory/ToReal"));
    fs::create_symlink(m_root.host("Internal Memory/file"), m_root.host("Internal Memory/ToFile"));
    fs::create_symlink(m_root.host("Internal Memory/none"), m_root.host("Internal Memory/Dangling"));
    fs::create_directories(m_root.outside() + "/away");
    fs::create_directory_symlink(m_root.outside() + "/away", m_root.host("Internal Memory/Away"));
    struct CaseT
    {
        const char16_t* path;
        Rc rc;
    } const cases[] = {
        {u"\\Internal Memory\\Real\\Deep", Rc::Ok},
        {u"\\internal memory\\REAL\\deep", Rc::Ok},
        {u"\\Internal Memory\\ToReal", Rc::Ok},
        {u"\\Internal Memory\\ToReal\\Deep", Rc::Ok},
        {u"\\Internal Memory\\file", Rc::NotDirectory},
        {u"\\Internal Memory\\ToFile", Rc::NotDirectory},
        {u"\\Internal Memory\\ToFile\\X", Rc::NotDirectory},
        {u"\\Internal Memory\\Dangling", Rc::OutsideRoot},
        {u"\\Internal Memory\\Away", Rc::OutsideRoot},
        {u"\\Internal Memory\\Away\\X", Rc::OutsideRoot},
    };
    for (const CaseT& c : cases) {
        // Twice: the second call meets what the first left.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(createDirectoryTree(c.path), c.rc) << rcName(c.rc) << " round " << round;
        }
    }
    EXPECT_EQ(names("Internal Memory/Real"), std::set<std::string>{"Deep"});
    EXPECT_EQ(names("Internal Memory/Real/Deep"), std::set<std::string>{});
    EXPECT_TRUE(fs::is_symlink(m_root.host("Internal Memory/Dangling")));
    EXPECT_FALSE(fs::exists(m_root.host("Internal Memory/none")));
    EXPECT_EQ(get("Internal Memory/file"), "f");
    EXPECT_TRUE(fs::is_empty(m_root.outside() + "/away"));
}

TEST_F(FileTest, DiskSpace)
{
    uint64_t freeBytes = 0;
    uint64_t totalBytes = 0;
    ASSERT_EQ(getDiskSpace(u"\\Internal Memory", freeBytes, totalBytes), Rc::Ok);
    EXPECT_GT(totalBytes, 0u);
    EXPECT_LE(freeBytes, totalBytes);
    EXPECT_EQ(getDiskSpace(u"\\Missing", freeBytes, totalBytes), Rc::NotFound);
    EXPECT_EQ(getDiskSpace(u"\\..", freeBytes, totalBytes), Rc::OutsideRoot);
}

// A file on the stick writes against the capacity its size file gives at
// the time of each write: growing past it writes nothing and is DiskFull
// (overwriting within the file is no growth), appending counts from the
// end, and a size file written, changed or removed while the file is open
// holds from the next write on.
TEST_F(FileTest, WritesOnTheStickFollowItsCapacityAsItIsAtEachWrite)
{
    fs::create_directories(m_root.host("Hard Disk"));
    fs::create_directories(m_root.host("sim"));
    const auto capacity = [this](const std::string& text) {
        if (text.empty()) {
            fs::remove(m_root.host("sim/stick.txt"));
        } else {
            put("sim/stick.txt", text);
        }
    };
    put("Hard Disk/other.bin", std::string(10, 'o'));

    FileC file;
    ASSERT_EQ(file.open(u"\\Hard Disk\\f.bin", FileAccessT::ReadWrite, FileCreateT::CreateAlways), Rc::Ok);
    FileC log;
    ASSERT_EQ(log.open(u"\\Hard Disk\\log.txt", FileAccessT::Append, FileCreateT::OpenAlways), Rc::Ok);
    FileC inside;
    ASSERT_EQ(inside.open(u"\\Internal Memory\\Data\\i.bin", FileAccessT::Write, FileCreateT::CreateAlways), Rc::Ok);
    struct StepT
    {
        const char* what;
        const char* sizeFile; // "" removes it
        FileC* to;
        int64_t at;           // seek first (-1: where it is)
        size_t bytes;
        Rc rc;
    };
    // Used: other.bin 10, then f.bin and log.txt as written.
    const StepT steps[] = {
        {"no size file: the host volume", "", &file, -1, 20, Rc::Ok},
        {"size file written meanwhile: 30 + 1 > 30", "capacity 30\n", &file, -1, 1, Rc::DiskFull},
        {"overwriting inside the file is no growth", "capacity 30\n", &file, 0, 20, Rc::Ok},
        {"growing by 1 past the end", "capacity 30\n", &file, 15, 6, Rc::DiskFull},
        {"growing up to the capacity exactly", "capacity 31\n", &file, 15, 6, Rc::Ok},
        {"capacity raised meanwhile", "capacity 41\ninternal 5\n", &file, -1, 10, Rc::Ok},
        {"appending counts from the end whatever the position", "capacity 46\n", &log, -1, 5, Rc::Ok},
        {"appending past it", "capacity 46\n", &log, 0, 1, Rc::DiskFull},
        {"a line without a number is no capacity", "capacity many\n", &log, -1, 1, Rc::Ok},
        {"not on the stick", "capacity 0\n", &inside, -1, 100, Rc::Ok},
        {"a full stick", "capacity 0\n", &file, -1, 1, Rc::DiskFull},
        {"size file removed meanwhile", "", &file, -1, 1, Rc::Ok},
    };
    for (const StepT& s : steps) {
        SCOPED_TRACE(s.what);
        capacity(s.sizeFile);
        if (s.at >= 0) {
            ASSERT_EQ(s.to->seek(s.at, FileSeekT::Begin), Rc::Ok);
        }
        uint64_t before = 0;
        ASSERT_EQ(s.to->size(before), Rc::Ok);
        size_t written = 99;
        EXPECT_EQ(s.to->write(std::string(s.bytes, 'x').data(), s.bytes, written), s.rc);
        EXPECT_EQ(written, s.rc == Rc::Ok ? s.bytes : 0u);
        uint64_t after = 0;
        ASSERT_EQ(s.to->size(after), Rc::Ok);
        if (s.rc != Rc::Ok) {
            EXPECT_EQ(after, before); // nothing of a refused write
        }
    }
    uint64_t size = 0;
    ASSERT_EQ(file.size(size), Rc::Ok);
    EXPECT_EQ(size, 32u);
    ASSERT_EQ(log.size(size), Rc::Ok);
    EXPECT_EQ(size, 6u);
}

// The write stream of the road files: a new or emptied file inside the root,
// refused where a file open for writing is refused (read-only, a folder, a
// link leading out); a full stick fails the write or the close, never
// silently.
TEST_F(FileTest, TheWriteStreamWritesInsideTheRootAndReportsAFullStick)
{
    put("Internal Memory/Data/old.txt", "old content that is longer");
    std::FILE* out = openWriteStream(u"\\Internal Memory\\Data\\old.txt");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::fprintf(out, "%s,%.3lf\n", "P1", 1.5), 9);
    EXPECT_EQ(std::fclose(out), 0);
    EXPECT_EQ(get("Internal Memory/Data/old.txt"), "P1,1.500\n");

    put("Internal Memory/Data/ro.txt", "kept");
    fs::permissions(m_root.host("Internal Memory/Data/ro.txt"), fs::perms::owner_read);
    EXPECT_EQ(openWriteStream(u"\\Internal Memory\\Data\\ro.txt"), nullptr);
    EXPECT_EQ(get("Internal Memory/Data/ro.txt"), "kept");
    EXPECT_EQ(openWriteStream(u"\\Internal Memory\\Data"), nullptr);
    fs::create_symlink(m_root.outside() + "/away.txt", m_root.host("Internal Memory/Data/away.txt"));
    EXPECT_EQ(openWriteStream(u"\\Internal Memory\\Data\\away.txt"), nullptr);
    EXPECT_FALSE(fs::exists(m_root.outside() + "/away.txt"));

    fs::create_directories(m_root.host("Hard Disk"));
    fs::create_directories(m_root.host("sim"));
    put("sim/stick.txt", "capacity 100\n");
    out = openWriteStream(u"\\Hard Disk\\full.txt");
    ASSERT_NE(out, nullptr);
    const std::string line(60, 'x');
    bool failed = false;
    for (int i = 0; i < 3; ++i)
        failed = failed || std::fputs(line.c_str(), out) < 0;
    failed = failed || std::fflush(out) != 0 || std::ferror(out) != 0;
    failed = std::fclose(out) != 0 || failed;
    EXPECT_TRUE(failed);
    EXPECT_LE(fs::file_size(m_root.host("Hard Disk/full.txt")), 100u);
}

// SQLite's locks on a database file (its unix VFS: the pending and reserved
// bytes and the shared range at 1 GiB) held by another process are seen
// without waiting; a lock elsewhere in the file, or none, is not.
TEST_F(FileTest, ADatabaseLockAnotherProcessHoldsIsSeenWithoutWaiting)
{
    put("Internal Memory/Data/job.db", std::string(4096, 'x'));
    const std::string host = m_root.host("Internal Memory/Data/job.db");
    const char16_t* path = u"\\Internal Memory\\Data\\job.db";
    const struct
    {
        const char* what;
        short type;
        off_t start;
        bool locked;
    } cases[] = {
        {"a reader's shared lock", F_RDLCK, 0x40000002 + 100, true},
        {"a writer's reserved lock", F_WRLCK, 0x40000001, true},
        {"the pending lock", F_WRLCK, 0x40000000, true},
        {"the last shared byte", F_RDLCK, 0x40000002 + 509, true},
        {"a lock at the file's start", F_WRLCK, 0, false},
        {"past the shared range", F_WRLCK, 0x40000002 + 510, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int toParent[2];
        int toChild[2];
        ASSERT_EQ(::pipe(toParent), 0);
        ASSERT_EQ(::pipe(toChild), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int fd = ::open(host.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = c.type;
            lock.l_whence = SEEK_SET;
            lock.l_start = c.start;
            lock.l_len = 1;
            const char held = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'h' : 'f';
            if (::write(toParent[1], &held, 1) != 1) {
                _exit(2);
            }
            char release = 0;
            const ssize_t got = ::read(toChild[0], &release, 1);
            _exit(got == 1 ? 0 : 3);
        }
        char held = 0;
        ASSERT_EQ(::read(toParent[0], &held, 1), 1);
        EXPECT_EQ(held, 'h');
        bool locked = !c.locked;
        EXPECT_EQ(isDatabaseLockedElsewhere(path, locked), Rc::Ok);
        EXPECT_EQ(locked, c.locked);
        const char release = 'r';
        EXPECT_EQ(::write(toChild[1], &release, 1), 1);
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        for (const int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) {
            ::close(fd);
        }
    }
    bool locked = true;
    EXPECT_EQ(isDatabaseLockedElsewhere(path, locked), Rc::Ok);
    EXPECT_FALSE(locked) << "let go";
    EXPECT_EQ(isDatabaseLockedElsewhere(u"\\Internal Memory\\Data\\none.db", locked), Rc::NotFound);
    EXPECT_FALSE(locked);
}
