/*
 * Checks the registry kept as one text file, Windows/registry.dat, under a temporary root. The
 * tests mostly write through one RegistryC and read through another, and go to the file itself
 * where its layout, mode or inode matters or where it has to be damaged. An object needs an open
 * key before it queries or sets single values, while readValue, setValues and deleteKey are given
 * their root and path and work on an unopened object. Two tests fork writers that report each
 * accepted write through a pipe and kill them at varying moments, to see what a sudden end leaves
 * behind.
 */
#include "platform/RegistryC.h"
#include "support/TempRootC.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace plat;
namespace fs = std::filesystem;

namespace
{

// Gives each test a root of its own, so no test sees the store of another. The two helpers go
// straight to the file and past RegistryC, which lets a test check the stored bytes or plant a
// text that the registry itself would not write.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on
        // without a valid root.
        ASSERT_TRUE(m_root.valid());
    }

    // Gives the bytes as stored, without newline translation; a file that cannot be opened gives
    // an empty string.
    std::string storeText()
    {
        std::ifstream in(m_root.host("Windows/registry.dat"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Overwrites the file where it is, with no lock and no temporary copy. The folder is made
    // first because a test may call this before the registry has written anything. The stream is a
    // temporary, so the text is flushed and the file closed before the method returns.
    void writeStore(const std::string& text)
    {
        fs::create_directories(m_root.host("Windows"));
        std::ofstream(m_root.host("Windows/registry.dat"), std::ios::binary) << text;
    }

    TempRootC m_root;
};

} // namespace

TEST_F(RegistryTest, ValuesPersistAcrossInstances)
{
    {
        // The writing object ends with this block, so what the second object finds below cannot
        // come from the first one's members.
        RegistryC key;
        bool created = false;
        ASSERT_EQ(key.createKey(RegRootT::LocalMachine, u"\\Software\\Orla\\Display\\", &created), Rc::Ok);
        EXPECT_TRUE(created);
        const uint8_t bytes[] = {0x00, 0x01, 0xFE, 0xFF};
        ASSERT_EQ(key.setDword(u"Brightness", 80), Rc::Ok);
        ASSERT_EQ(key.setString(u"Owner", u"Jos\u00e9"), Rc::Ok);
        ASSERT_EQ(key.setBinary(u"Table", bytes, sizeof bytes), Rc::Ok);
        ASSERT_EQ(key.setDword(u"brightness", 0xFFFFFFFFu), Rc::Ok); // same value, any case
    }

    RegistryC other;
    ASSERT_EQ(other.openKey(RegRootT::LocalMachine, u"software\\ORLA\\display"), Rc::Ok);
    uint32_t dword = 0;
    ASSERT_EQ(other.queryDword(u"BRIGHTNESS", dword), Rc::Ok);
    EXPECT_EQ(dword, 0xFFFFFFFFu);
    std::u16string text;
    ASSERT_EQ(other.queryString(u"owner", text), Rc::Ok);
    EXPECT_EQ(text, u"Jos\u00e9");
    std::vector<uint8_t> binary;
    ASSERT_EQ(other.queryBinary(u"Table", binary), Rc::Ok);
    EXPECT_EQ(binary, (std::vector<uint8_t>{0x00, 0x01, 0xFE, 0xFF}));

    std::vector<RegValueT> values;
    ASSERT_EQ(other.enumValues(values), Rc::Ok);
    // Four writes gave three values: the second brightness replaced the 80 stored under Brightness
    // and kept both its place at index 0 and its first spelling.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].name, u"Brightness"); // the case it was created with
    EXPECT_EQ(values[1].type, RegTypeT::String);
    RegValueT value;
    EXPECT_EQ(other.enumValue(2, value), Rc::Ok);
    EXPECT_EQ(value.name, u"Table");
    // Indexes run from 0 to 2 here, and the first one past the end gives NoMoreItems, which is how
    // a caller's loop knows where to stop.
    EXPECT_EQ(other.enumValue(3, value), Rc::NoMoreItems);

    // Another root is another tree; parents were created along the way.
    RegistryC user;
    EXPECT_EQ(user.openKey(RegRootT::CurrentUser, u"Software\\Orla\\Display"), Rc::NotFound);
    EXPECT_EQ(user.openKey(RegRootT::LocalMachine, u"Software\\Orla"), Rc::Ok);
    // Starts as true so that the false checked below must have been written by the call.
    bool created = true;
    EXPECT_EQ(user.createKey(RegRootT::LocalMachine, u"SOFTWARE\\orla", &created), Rc::Ok);
    EXPECT_FALSE(created);

    // The file is readable text.
    const std::string stored = storeText();
    // rfind with position 0 is a test for the beginning of the text: the header has to be the very
    // first line.
    EXPECT_EQ(stored.rfind("ORLA-REGISTRY 1\n", 0), 0u) << stored;
    EXPECT_NE(stored.find("[HKEY_LOCAL_MACHINE\\Software\\Orla\\Display]\n"), std::string::npos) << stored;
    // A dword is written as eight lower-case hex digits and binary data as two digits a byte with
    // nothing between, so 00 01 FE FF becomes 0001feff.
    EXPECT_NE(stored.find("\"Brightness\"=dword:ffffffff\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"Table\"=hex:0001feff\n"), std::string::npos) << stored;
}

// Walks one key through the error codes and then deletes its parent while the key is still open.
// The objects key, sibling and remover stay alive together, so the later checks see how a deletion
// by one of them shows in the others.
TEST_F(RegistryTest, ErrorsAndDeletion)
{
    RegistryC key;
    uint32_t dword = 0;
    EXPECT_EQ(key.queryDword(u"x", dword), Rc::NotOpen);
    EXPECT_EQ(key.setDword(u"x", 1), Rc::NotOpen);
    EXPECT_EQ(key.openKey(RegRootT::LocalMachine, u"Missing"), Rc::NotFound);
    EXPECT_FALSE(key.isOpen());
    // A line feed is refused in a key name, although a value name may hold one, as
    // AwkwardTextSurvivesTheFile shows.
    EXPECT_EQ(key.createKey(RegRootT::LocalMachine, u"Bad\nName"), Rc::InvalidName);

    ASSERT_EQ(key.createKey(RegRootT::CurrentUser, u"A\\B\\C"), Rc::Ok);
    ASSERT_EQ(key.setString(u"s", u"text"), Rc::Ok);
    // A value that exists with another type is told apart from one that is missing, which gives
    // NotFound on the next line.
    EXPECT_EQ(key.queryDword(u"s", dword), Rc::TypeMismatch);
    EXPECT_EQ(key.queryDword(u"none", dword), Rc::NotFound);
    EXPECT_EQ(key.deleteValue(u"none"), Rc::NotFound);
    EXPECT_EQ(key.deleteValue(u"S"), Rc::Ok);
    std::u16string text;
    EXPECT_EQ(key.queryString(u"s", text), Rc::NotFound);

    RegistryC sibling;
    ASSERT_EQ(sibling.createKey(RegRootT::CurrentUser, u"A\\Bx"), Rc::Ok);
    ASSERT_EQ(sibling.setDword(u"kept", 7), Rc::Ok);

    // Deleting a key takes its subkeys, not keys that merely share a prefix.
    RegistryC remover;
    EXPECT_EQ(remover.deleteKey(RegRootT::CurrentUser, u"a\\b"), Rc::Ok);
    EXPECT_EQ(remover.deleteKey(RegRootT::CurrentUser, u"a\\b"), Rc::NotFound);
    // The empty path means the root itself. It can be opened and can hold values, as shown further
    // down, but it cannot be deleted.
    EXPECT_EQ(remover.deleteKey(RegRootT::CurrentUser, u""), Rc::AccessDenied);
    EXPECT_EQ(remover.openKey(RegRootT::CurrentUser, u"A\\B\\C"), Rc::NotFound);
    EXPECT_EQ(remover.openKey(RegRootT::CurrentUser, u"A\\B"), Rc::NotFound);
    ASSERT_EQ(remover.openKey(RegRootT::CurrentUser, u"A\\BX"), Rc::Ok);
    EXPECT_EQ(remover.queryDword(u"KEPT", dword), Rc::Ok);
    EXPECT_EQ(dword, 7u);

    // The handle of a deleted key no longer reads or writes.
    EXPECT_EQ(key.setDword(u"again", 1), Rc::NotFound);
    EXPECT_EQ(key.queryString(u"s", text), Rc::NotFound);

    // The root key itself holds values too.
    RegistryC root;
    ASSERT_EQ(root.openKey(RegRootT::LocalMachine, u""), Rc::Ok);
    std::vector<RegValueT> values;
    EXPECT_EQ(root.enumValues(values), Rc::Ok);
    EXPECT_TRUE(values.empty());
    ASSERT_EQ(root.setDword(u"top", 3), Rc::Ok);
    RegistryC rootAgain;
    // A lone separator has no name in it and so leads to the root, just as the empty path does.
    ASSERT_EQ(rootAgain.openKey(RegRootT::LocalMachine, u"\\"), Rc::Ok);
    EXPECT_EQ(rootAgain.queryDword(u"top", dword), Rc::Ok);
    EXPECT_EQ(dword, 3u);
}

// The one-read look-up (the port map's at every start) answers what opening
// the key and then querying the value answer.
TEST_F(RegistryTest, ReadValueAnswersAsOpenKeyThenQueryValue)
{
    // One object does all the writing by moving from key to key: each successful createKey or
    // openKey changes where the following set calls go.
    RegistryC writer;
    ASSERT_EQ(writer.createKey(RegRootT::LocalMachine, u"Drivers\\Ports"), Rc::Ok);
    ASSERT_EQ(writer.setString(u"COM1:", u"/dev/pts/7"), Rc::Ok);
    ASSERT_EQ(writer.setDword(u"Count", 2), Rc::Ok);
    ASSERT_EQ(writer.createKey(RegRootT::CurrentUser, u"Drivers\\Ports"), Rc::Ok);
    // The same path and value name hold another text under the other root, so a look-up that mixed
    // up the roots would show when the texts are compared.
    ASSERT_EQ(writer.setString(u"COM1:", u"user's"), Rc::Ok);
    ASSERT_EQ(writer.openKey(RegRootT::LocalMachine, u""), Rc::Ok);
    ASSERT_EQ(writer.setDword(u"top", 9), Rc::Ok);

    struct CaseT
    {
        RegRootT root;
        std::u16string path;
        std::u16string name;
        Rc rc;
    };
    // The rows cover names in another case, empty path parts, both roots, the root key, and a
    // failure at each step. In the third row the leading, doubled and trailing separators count
    // for nothing, so it means Drivers\Ports.
    const CaseT cases[] = {
        {RegRootT::LocalMachine, u"Drivers\\Ports", u"COM1:", Rc::Ok},
        {RegRootT::LocalMachine, u"drivers\\PORTS", u"com1:", Rc::Ok},
        {RegRootT::LocalMachine, u"\\Drivers\\\\Ports\\", u"Count", Rc::Ok},
        {RegRootT::CurrentUser, u"Drivers\\Ports", u"COM1:", Rc::Ok},
        {RegRootT::LocalMachine, u"", u"top", Rc::Ok},
        {RegRootT::LocalMachine, u"Drivers\\Ports", u"COM2:", Rc::NotFound},
        {RegRootT::LocalMachine, u"Drivers\\Missing", u"COM1:", Rc::NotFound},
        {RegRootT::CurrentUser, u"Drivers", u"COM1:", Rc::NotFound},
        {RegRootT::LocalMachine, u"Bad\nName", u"COM1:", Rc::InvalidName},
    };
    for (const CaseT& c : cases) {
        const std::string label = std::string(c.path.begin(), c.path.end()) + " / " + std::string(c.name.begin(), c.name.end());
        RegistryC reader;
        RegValueT once;
        ASSERT_EQ(reader.readValue(c.root, c.path, c.name, once), c.rc) << label;
        // The look-up leaves the object without an open key, so it cannot stand in for openKey
        // before further queries.
        EXPECT_FALSE(reader.isOpen()) << label;
        RegistryC key;
        RegValueT twice;
        // The value is queried only after a successful open, so rc keeps the first error. On a row
        // whose open fails, twice stays as it was constructed, and the comparisons below then also
        // check that readValue put nothing into its result.
        Rc rc = key.openKey(c.root, c.path);
        if (rc == Rc::Ok)
            rc = key.queryValue(c.name, twice);
        EXPECT_EQ(rc, c.rc) << label;
        EXPECT_EQ(once.type, twice.type) << label;
        EXPECT_EQ(once.dword, twice.dword) << label;
        EXPECT_EQ(once.text, twice.text) << label;
    }
    // A look-up after a change sees the change (each reads the store).
    ASSERT_EQ(writer.openKey(RegRootT::LocalMachine, u"Drivers\\Ports"), Rc::Ok);
    ASSERT_EQ(writer.setString(u"COM1:", u"/dev/pts/8"), Rc::Ok);
    RegValueT value;
    // A new temporary object will do, since readValue needs no key opened before it.
    ASSERT_EQ(RegistryC().readValue(RegRootT::LocalMachine, u"Drivers\\Ports", u"COM1:", value), Rc::Ok);
    EXPECT_EQ(value.text, u"/dev/pts/8");
}

// Stores names and data that contain the file format's own marks, then reads them back through a
// second object. A mistake in the escaping would show either as changed text or as a wrong number
// of lines.
TEST_F(RegistryTest, AwkwardTextSurvivesTheFile)
{
    // Holds the quote, backslash, line feed, bracket and equals sign that the file itself uses,
    // then a control character and a character outside the basic plane. It serves as value name
    // and as data, so both sides of the equals sign are tried.
    std::u16string awkward = u"quote\" back\\slash\nline\ttab\r\u0001ctl \U0001F600 \u00e9 ]= #";
    awkward.push_back(char16_t(0xD800)); // a lone surrogate
    // One more character after the surrogate shows that the text behind it is kept too.
    awkward.push_back(u'!');
    // One of each byte value from 0 to 255, so that no byte is lost or changed on its way through
    // the hex form.
    std::vector<uint8_t> every(256);
    for (int i = 0; i < 256; ++i) {
        every[i] = static_cast<uint8_t>(i);
    }
    {
        RegistryC key;
        ASSERT_EQ(key.createKey(RegRootT::LocalMachine, u"Odd ]Key[ \u00c4"), Rc::Ok);
        ASSERT_EQ(key.setString(awkward, awkward), Rc::Ok);
        ASSERT_EQ(key.setString(u"", u""), Rc::Ok);
        ASSERT_EQ(key.setBinary(u"all", every.data(), every.size()), Rc::Ok);
        ASSERT_EQ(key.setBinary(u"none", nullptr, 0), Rc::Ok);
    }
    RegistryC key;
    // The key was made with a capital A umlaut and is opened with the small one, so ignoring case
    // goes beyond the ASCII letters.
    ASSERT_EQ(key.openKey(RegRootT::LocalMachine, u"odd ]key[ \u00e4"), Rc::Ok);
    std::u16string text = u"x";
    ASSERT_EQ(key.queryString(awkward, text), Rc::Ok);
    EXPECT_EQ(text, awkward);
    // The empty name is a value name like others. The variable text still holds the awkward string
    // here, so an empty result shows that the call replaced it.
    ASSERT_EQ(key.queryString(u"", text), Rc::Ok);
    EXPECT_EQ(text, u"");
    std::vector<uint8_t> binary;
    ASSERT_EQ(key.queryBinary(u"all", binary), Rc::Ok);
    EXPECT_EQ(binary, every);
    // binary still holds 256 bytes from the query before, so an empty result shows that the call
    // cleared it.
    ASSERT_EQ(key.queryBinary(u"none", binary), Rc::Ok);
    EXPECT_TRUE(binary.empty());
    // Still one line per value: nothing in the text broke the layout.
    const std::string stored = storeText();
    // Six lines are the header, the key and its four values. A raw line feed from the awkward
    // string would make it more.
    EXPECT_EQ(std::count(stored.begin(), stored.end(), '\n'), 6) << stored;
}

TEST_F(RegistryTest, CorruptOrMissingFileReadsAsEmptyAndIsKept)
{
    RegistryC key;
    EXPECT_EQ(key.openKey(RegRootT::LocalMachine, u"Software"), Rc::NotFound); // no file yet

    // The first text is built with a given length because it begins with a zero byte; without the
    // length the string would end there and be empty.
    const std::string cases[] = {
        std::string("\x00\xFF garbage\n[[[", 12),
        "[HKEY_LOCAL_MACHINE\\Software]\n\"a\"=dword:00000001\n",                  // no header
        "ORLA-REGISTRY 1\n\"a\"=dword:00000001\n",                                 // value before any key
        "ORLA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\Software]\n\"a\"=dword:0000001\n",  // short dword
        "ORLA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\Software]\n\"a\"=sz:\"open\n",       // torn line
        "ORLA-REGISTRY 1\n[HKEY_NOWHERE\\Software]\n",
        "",
    };
    for (const auto& text : cases) {
        writeStore(text);
        RegistryC reader;
        // Several of the texts have a sound header and a sound Software line before the damage,
        // yet the key is not found. One bad line makes the whole file read as empty; the sound
        // lines are not rescued.
        EXPECT_EQ(reader.openKey(RegRootT::LocalMachine, u"Software"), Rc::NotFound);
        ASSERT_EQ(reader.openKey(RegRootT::LocalMachine, u""), Rc::Ok);
        std::vector<RegValueT> values;
        EXPECT_EQ(reader.enumValues(values), Rc::Ok);
        EXPECT_TRUE(values.empty());
    }

    // A write starts afresh and keeps the damaged file aside.
    const std::string damaged = "ORLA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\Software]\n\"a\"=what\n";
    // The header and the key are sound and only the value is not, so a store that kept the
    // readable part would still pass the next step but fail on the comparison with the copy.
    writeStore(damaged);
    ASSERT_EQ(key.createKey(RegRootT::LocalMachine, u"Software"), Rc::Ok);
    ASSERT_EQ(key.setDword(u"b", 2), Rc::Ok);
    uint32_t dword = 0;
    EXPECT_EQ(key.queryDword(u"b", dword), Rc::Ok);
    EXPECT_EQ(key.queryDword(u"a", dword), Rc::NotFound);
    // The copy still has the damaged text after two writes: createKey left a sound store in its
    // place, so the setDword after it had nothing to put aside.
    std::ifstream bad(m_root.host("Windows/registry.dat.bad"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bad), {}), damaged);
}

// Four threads, each with an object of its own, add values to one shared key. Since they all
// change the same file, a writer working from an outdated copy would drop what another had just
// added, and the count would fall short.
TEST_F(RegistryTest, ConcurrentWritersLoseNothingAndLeaveNoTemporaries)
{
    constexpr int s_threads = 4;
    constexpr int s_writes = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < s_threads; ++t) {
        // The thread number is captured by value because the loop goes on changing t while the
        // threads run.
        threads.emplace_back([t] {
            RegistryC key;
            // A thread that cannot create the key writes nothing; its missing values show in the
            // count after the join.
            if (key.createKey(RegRootT::LocalMachine, u"Shared") != Rc::Ok) {
                return;
            }
            for (int i = 0; i < s_writes; ++i) {
                // The name tells which number belongs to it: thread 2, write 7 gives "2-7" and
                // 207. With 15 writes a thread, no two threads share a number, so a mixed-up value
                // shows.
                const std::string name = std::to_string(t) + "-" + std::to_string(i);
                key.setDword(std::u16string(name.begin(), name.end()), static_cast<uint32_t>(t * 100 + i));
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    RegistryC key;
    ASSERT_EQ(key.openKey(RegRootT::LocalMachine, u"shared"), Rc::Ok);
    std::vector<RegValueT> values;
    ASSERT_EQ(key.enumValues(values), Rc::Ok);
    // 4 threads with 15 writes each make 60 values, none written twice.
    EXPECT_EQ(values.size(), size_t(s_threads * s_writes));
    for (const auto& v : values) {
        const std::string name(v.name.begin(), v.name.end());
        const int t = std::stoi(name.substr(0, name.find('-')));
        const int i = std::stoi(name.substr(name.find('-') + 1));
        EXPECT_EQ(v.dword, static_cast<uint32_t>(t * 100 + i)) << name;
    }

    // The lock file stays beside the store. A temporary copy left behind, or a store put aside as
    // damaged, would add a name to this set.
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(m_root.host("Windows"))) {
        files.insert(e.path().filename().string());
    }
    EXPECT_EQ(files, (std::set<std::string>{"registry.dat", "registry.dat.lock"}));
}

// The store holds settings (PINs among them): owner-only, also when an older
// version left it readable by others. A writer killed before its rename
// leaves a whole temporary copy; the next process's first use removes them.
TEST_F(RegistryTest, StoreIsOwnerOnlyAndKilledWritersLeaveNoTemporaries)
{
    writeStore("ORLA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\Software]\n\"a\"=dword:00000001\n");
    fs::permissions(m_root.host("Windows/registry.dat"), fs::perms(0644));
    auto modeOf = [this](const std::string& name) {
        return static_cast<int>(fs::status(m_root.host("Windows/" + name)).permissions() & fs::perms::all);
    };
    // Counts by the beginning of the name, so the look-alike with the long ending is counted and
    // the copy belonging to other.dat is not.
    auto temporaries = [this] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(m_root.host("Windows")))
            n += e.path().filename().string().rfind("registry.dat.tmp-", 0) == 0 ? 1 : 0;
        return n;
    };
    // Carried from round to round, so each child goes on counting where the last reported write
    // ended.
    uint32_t acknowledged = 0;
    for (int round = 0; round < 40; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RegistryC key;
            if (key.createKey(RegRootT::LocalMachine, u"Software") != Rc::Ok) {
                // _exit ends the child at once, without exit handlers or static destructors, which
                // belong to the test process it was copied from.
                _exit(1);
            }
            // The number goes into the pipe only after setDword has returned Ok, so whatever the
            // parent reads from it was accepted by the store. The loop has no end of its own; the
            // parent's kill stops it.
            for (uint32_t i = acknowledged + 1;; ++i) {
                if (key.setDword(u"counter", i) == Rc::Ok && write(fds[1], &i, sizeof i) != sizeof i) {
                    _exit(2);
                }
            }
        }
        // The parent must give up its own writing end, or the reading loop below would never see
        // the end of the pipe and would wait for ever.
        close(fds[1]);
        uint32_t saved = 0;
        // Waits until the child has finished at least one write, so the kill cannot come before
        // there is something to check.
        ASSERT_EQ(read(fds[0], &saved, sizeof saved), static_cast<ssize_t>(sizeof saved)) << round;
        acknowledged = saved;
        // Real time: the kill comes at a varying moment of the child's writing.
        usleep(static_cast<useconds_t>((round * 997) % 6000));
        // The delay before this is the round times 997, modulo 6000, in microseconds: round 0
        // waits 0, round 6 waits 5982 and round 7 waits 979. SIGKILL cannot be caught, so the
        // child has no chance to tidy up.
        kill(pid, SIGKILL);
        // Empties the pipe of reports sent before the kill and keeps the last. The read gives 0
        // once the dead child's writing end is closed.
        while (read(fds[0], &saved, sizeof saved) == static_cast<ssize_t>(sizeof saved)) {
            acknowledged = saved;
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // An ordinary exit would mean that the child failed to create its key or to report, and
        // not that it was killed while writing.
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // Planted for certain: a copy of the right shape, and look-alikes that stay.
    std::ofstream(m_root.host("Windows/registry.dat.tmp-Ab3xYz")) << "ORLA-REGISTRY 1\n";
    std::ofstream(m_root.host("Windows/registry.dat.tmp-toolongname")) << "keep";
    std::ofstream(m_root.host("Windows/other.dat.tmp-Ab3xYz")) << "keep";
    // Two are certain, the planted copy and the long look-alike; killed writers may have left
    // more.
    ASSERT_GE(temporaries(), 2);

    // Reads in a new process, because the removal of old copies belongs to a process's first use
    // of the store.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        RegistryC key;
        uint32_t value = 0;
        // The stored number may be one ahead, such as 58 after a reported 57, when the kill fell
        // between the finished replace and the write to the pipe.
        const bool read = key.openKey(RegRootT::LocalMachine, u"Software") == Rc::Ok &&
                          key.queryDword(u"counter", value) == Rc::Ok;
        // Every acknowledged write is there (the next one may be too).
        _exit(read && (value == acknowledged || value == acknowledged + 1) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << storeText();
    EXPECT_EQ(temporaries(), 1); // the look-alike with the long name
    EXPECT_TRUE(fs::exists(m_root.host("Windows/other.dat.tmp-Ab3xYz")));
    EXPECT_EQ(modeOf("registry.dat"), 0600);

    RegistryC key;
    ASSERT_EQ(key.createKey(RegRootT::LocalMachine, u"Software"), Rc::Ok);
    ASSERT_EQ(key.setDword(u"b", 2), Rc::Ok);
    EXPECT_EQ(modeOf("registry.dat"), 0600);
    EXPECT_EQ(modeOf("registry.dat.lock"), 0600);
}

// Several changes published together go in one durable replace of the file:
// keys made with their parents, values set in any case, the open key left
// alone. A change that leaves the content as it is replaces nothing.
TEST_F(RegistryTest, ChangesWrittenTogetherReplaceTheFileOnce)
{
    RegistryC key;
    ASSERT_EQ(key.createKey(RegRootT::LocalMachine, u"Drivers\\PortMap"), Rc::Ok);
    ASSERT_EQ(key.setString(u"COM2:", u"/dev/pts/1"), Rc::Ok);
    // The inode stands for the identity of the file: a replace puts another file under the name
    // and so changes the number, while an untouched file keeps it.
    struct stat before {};
    ASSERT_EQ(::stat(m_root.host("Windows/registry.dat").c_str(), &before), 0);

    // Nothing new: the file stays the same file.
    RegistryC again;
    bool created = true;
    ASSERT_EQ(again.createKey(RegRootT::LocalMachine, u"drivers\\portmap", &created), Rc::Ok);
    EXPECT_FALSE(created);
    ASSERT_EQ(again.setString(u"com2:", u"/dev/pts/1"), Rc::Ok);
    ASSERT_EQ(again.setValues({{RegRootT::LocalMachine, u"Drivers\\PortMap", {}}}), Rc::Ok);
    struct stat after {};
    ASSERT_EQ(::stat(m_root.host("Windows/registry.dat").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    RegValueT com2;
    com2.name = u"com2:";
    com2.type = RegTypeT::String;
    com2.text = u"/dev/pts/7";
    RegValueT com4 = com2;
    com4.name = u"COM4:";
    com4.text = u"/dev/pts/8";
    RegValueT uclass;
    uclass.name = u"UClass";
    uclass.type = RegTypeT::Dword;
    uclass.dword = 1;
    // The first entry changes COM2: under another spelling and adds COM4:, the second needs a key
    // whose parent BuiltIn does not exist yet.
    ASSERT_EQ(key.setValues({{RegRootT::LocalMachine, u"Drivers\\PortMap", {com2, com4}},
                             {RegRootT::LocalMachine, u"\\Drivers\\BuiltIn\\USTM\\", {uclass}}}),
              Rc::Ok);
    ASSERT_EQ(::stat(m_root.host("Windows/registry.dat").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    // Parents come before their subkeys and new keys after the older ones, not in alphabetical
    // order. COM2: keeps the spelling and place it was created with, although the change named it
    // in small letters.
    EXPECT_EQ(storeText(), "ORLA-REGISTRY 1\n"
                           "[HKEY_LOCAL_MACHINE\\Drivers]\n"
                           "[HKEY_LOCAL_MACHINE\\Drivers\\PortMap]\n"
                           "\"COM2:\"=sz:\"/dev/pts/7\"\n"
                           "\"COM4:\"=sz:\"/dev/pts/8\"\n"
                           "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn]\n"
                           "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\USTM]\n"
                           "\"UClass\"=dword:00000001\n");
    // The open key is still the one it was.
    std::u16string text;
    EXPECT_EQ(key.queryString(u"COM4:", text), Rc::Ok);
    EXPECT_EQ(text, u"/dev/pts/8");

    // A bad key name anywhere changes nothing.
    EXPECT_EQ(key.setValues({{RegRootT::LocalMachine, u"Drivers\\PortMap", {uclass}},
                             {RegRootT::LocalMachine, u"Bad\x01Name", {uclass}}}),
              Rc::InvalidName);
    RegValueT value;
    // UClass was in the first entry, whose key name is good, so the names are checked before any
    // entry takes effect.
    EXPECT_EQ(key.queryValue(u"UClass", value), Rc::NotFound);
}

// A writer killed while it publishes two keys together leaves both or
// neither: the two counters always agree.
TEST_F(RegistryTest, KilledBatchWritersLeaveAllChangesOrNone)
{
    // Builds one batch with the same number under two keys. Different numbers after a kill would
    // mean that half a batch had reached the file.
    auto counters = [](uint32_t i) {
        RegValueT counter;
        counter.name = u"counter";
        counter.type = RegTypeT::Dword;
        counter.dword = i;
        return std::vector<RegKeyValuesT>{{RegRootT::LocalMachine, u"First", {counter}},
                                          {RegRootT::LocalMachine, u"Second\\Deeper", {counter}}};
    };
    uint32_t acknowledged = 0;
    for (int round = 0; round < 20; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RegistryC key;
            for (uint32_t i = acknowledged + 1;; ++i) {
                if (key.setValues(counters(i)) == Rc::Ok && write(fds[1], &i, sizeof i) != sizeof i) {
                    _exit(2);
                }
            }
        }
        close(fds[1]);
        uint32_t saved = 0;
        // The first report also means that both keys exist, so the opens after the kill may be
        // required to succeed.
        ASSERT_EQ(read(fds[0], &saved, sizeof saved), static_cast<ssize_t>(sizeof saved)) << round;
        acknowledged = saved;
        // Real time: the kill comes at a varying moment of the child's writing.
        usleep(static_cast<useconds_t>((round * 997) % 6000));
        kill(pid, SIGKILL);
        while (read(fds[0], &saved, sizeof saved) == static_cast<ssize_t>(sizeof saved)) {
            acknowledged = saved;
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        uint32_t first = 0;
        uint32_t second = 0;
        RegistryC a;
        RegistryC b;
        ASSERT_EQ(a.openKey(RegRootT::LocalMachine, u"First"), Rc::Ok) << round;
        ASSERT_EQ(b.openKey(RegRootT::LocalMachine, u"Second\\Deeper"), Rc::Ok) << round;
        ASSERT_EQ(a.queryDword(u"counter", first), Rc::Ok);
        ASSERT_EQ(b.queryDword(u"counter", second), Rc::Ok);
        EXPECT_EQ(first, second) << round;
        EXPECT_TRUE(first == acknowledged || first == acknowledged + 1) << first << " " << acknowledged;
        // Goes on from the number stored, not the one reported. If 57 was reported but 58 stored,
        // the next child begins with 59, as writing 58 again would change nothing.
        acknowledged = first;
    }
}

// A read parses the file again only when its text changed, so every way the
// text can change under an open key must show in the next read: another
// writer's replace, an edit in place that keeps the file's size and times, a
// damaged or removed file, and a change back to text read before. What a
// read hands out is the caller's own: changing it changes no later read.
TEST_F(RegistryTest, EveryChangeOfTheFileShowsInTheNextRead)
{
    // Differs from the second text in one digit, so both have the same length and the edit in
    // place can swap them without changing the file's size.
    const std::string one = "ORLA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\Software]\n\"a\"=dword:00000001\n";
    const std::string two = "ORLA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\Software]\n\"a\"=dword:00000002\n";
    writeStore(one);
    RegistryC reader;
    ASSERT_EQ(reader.openKey(RegRootT::LocalMachine, u"Software"), Rc::Ok);
    // Folds result and value into one number: the value itself on success, the negated error code
    // otherwise. A dword fits an int64_t, so it never turns negative by itself.
    const auto readA = [&reader]() {
        uint32_t value = 0;
        const Rc rc = reader.queryDword(u"a", value);
        return rc == Rc::Ok ? int64_t(value) : -int64_t(rc);
    };
    ASSERT_EQ(readA(), 1);

    // The same bytes rewritten where they are, the file's times put back.
    const auto editInPlace = [this](const std::string& text) {
        const std::string host = m_root.host("Windows/registry.dat");
        struct stat st {};
        ASSERT_EQ(::stat(host.c_str(), &st), 0);
        {
            // Opening for both reading and writing does not empty the file, so the same inode is
            // written over. The block closes the stream first, because a later flush would change
            // the time put back below.
            std::fstream out(host, std::ios::binary | std::ios::in | std::ios::out);
            out.write(text.data(), std::streamsize(text.size()));
        }
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
        struct stat now {};
        ASSERT_EQ(::stat(host.c_str(), &now), 0);
        // Makes sure that the edit is as hidden as intended; with another inode or size the change
        // would be easy to notice and the case would show little.
        ASSERT_EQ(now.st_ino, st.st_ino);
        ASSERT_EQ(now.st_size, st.st_size);
    };
    // The order of the rows matters, since each change starts from the file the row before it
    // left. The edit in place, for one, needs a file with a text of equal length.
    const struct
    {
        const char* what;
        std::function<void()> change;
        int64_t expected;
    } cases[] = {
        {"another writer", [] { RegistryC w; w.openKey(RegRootT::LocalMachine, u"Software"); w.setDword(u"a", 7); }, 7},
        {"the earlier text back", [&] { writeStore(one); }, 1},
        {"an edit in place, size and times kept", [&] { editInPlace(two); }, 2},
        {"a damaged file", [&] { writeStore("ORLA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\Software]\n\"a\"=what\n"); },
         -int64_t(Rc::NotFound)},
        {"the earlier text again", [&] { writeStore(two); }, 2},
        {"the file removed", [&] { fs::remove(m_root.host("Windows/registry.dat")); }, -int64_t(Rc::NotFound)},
        {"a new file", [&] { writeStore(one); }, 1},
    };
    // The reader is never opened again. It answers NotFound while the file is damaged or gone, and
    // finds its key again once the text is back.
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(readA(), c.expected) << c.what;
    }

    // Values handed out are copies.
    std::vector<RegValueT> values;
    ASSERT_EQ(reader.enumValues(values), Rc::Ok);
    ASSERT_EQ(values.size(), 1u);
    values[0].dword = 99;
    RegValueT value;
    ASSERT_EQ(reader.queryValue(u"a", value), Rc::Ok);
    value.dword = 98;
    EXPECT_EQ(readA(), 1);
    ASSERT_EQ(reader.enumValues(values), Rc::Ok);
    EXPECT_EQ(values[0].dword, 1u);
}

// Named values go whatever they hold, in any case of their name; the rest of
// the key and the keys kept stay; one replace of the file, none when nothing
// changes, nothing at all when a key name is bad.
TEST_F(RegistryTest, RemovedValuesGoWhateverTheyHoldInOneWrite)
{
    RegistryC key;
    ASSERT_EQ(key.createKey(RegRootT::LocalMachine, u"Drivers\\PortMap"), Rc::Ok);
    ASSERT_EQ(key.setString(u"COM2:", u"/dev/pts/1"), Rc::Ok);
    ASSERT_EQ(key.setDword(u"COM3:", 3), Rc::Ok);
    ASSERT_EQ(key.setString(u"COM1:", u"/dev/ttyS0"), Rc::Ok);
    // Fills in names alone, since a removal goes by name: COM3: holds a dword and is removed by
    // the same kind of entry as the string COM2:.
    const auto named = [](std::initializer_list<const char16_t*> names) {
        RegKeyValuesT k{RegRootT::LocalMachine, u"Drivers\\PortMap", {}};
        for (const char16_t* name : names) {
            RegValueT v;
            v.name = name;
            k.values.push_back(v);
        }
        return k;
    };
    RegValueT off;
    off.name = u"UClass";
    off.type = RegTypeT::Dword;
    off.dword = 0;
    const RegKeyValuesT usb{RegRootT::LocalMachine, u"Drivers\\BuiltIn\\USTM", {off}};
    // Uses EXPECT because gtest's ASSERT needs a function that returns nothing, and this one
    // returns the inode.
    const auto inode = [this]() {
        struct stat st {};
        EXPECT_EQ(::stat(m_root.host("Windows/registry.dat").c_str(), &st), 0);
        return st.st_ino;
    };

    // The first list names values to remove, the second gives values to set in the same write.
    // COM9: does not exist, which is no error, and the rest of the list still goes.
    EXPECT_EQ(key.removeValues({named({u"com2:", u"COM3:", u"COM9:"})}, {usb}), Rc::Ok);
    EXPECT_EQ(storeText(), "ORLA-REGISTRY 1\n"
                           "[HKEY_LOCAL_MACHINE\\Drivers]\n"
                           "[HKEY_LOCAL_MACHINE\\Drivers\\PortMap]\n"
                           "\"COM1:\"=sz:\"/dev/ttyS0\"\n"
                           "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn]\n"
                           "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\USTM]\n"
                           "\"UClass\"=dword:00000000\n");
    const auto written = inode();
    const std::string text = storeText();
    // Both names are gone already and UClass is already 0, so the call succeeds without replacing
    // the file.
    EXPECT_EQ(key.removeValues({named({u"COM2:", u"COM3:"})}, {usb}), Rc::Ok);
    EXPECT_EQ(inode(), written);
    // COM1: does exist and stands before the bad key name, so the unchanged text shows that
    // nothing was removed on the way to the error.
    EXPECT_EQ(key.removeValues({named({u"COM1:"}), {RegRootT::LocalMachine, u"Bad\x01Name", {}}}, {}),
              Rc::InvalidName);
    EXPECT_EQ(storeText(), text);
    // A key that is not there is no error: there is nothing to remove.
    EXPECT_EQ(key.removeValues({{RegRootT::CurrentUser, u"Nowhere", {off}}}, {}), Rc::Ok);
    // The same inode also shows that the missing key was not created in passing.
    EXPECT_EQ(inode(), written);
}
