#pragma once
#include "platform/InstrumentRoot.h"
#include "platform/StickSize.h"

#include <string>
#include <string_view>
#include <vector>

// Many files copied from one folder into another (a whole folder exported to
// the stick). copyFile maps both full paths for every file (a look at each
// path component, a listing of the target folder for a new name, the root's
// checks); here each folder is mapped and opened once, the target folder
// listed once, and a copy works on names inside the two opened folders.
//
// Each copy gives what copyFile gives for the two full paths: the same
// refusals, the whole-or-nothing target, the read-only state and last-write
// time, the stick's room (its size read once at open: a stick does not
// change its size during a run). Anything out of the plain case (a folder that did
// not open, a name that is not a plain name, a source that is not found
// under its exact name or is a link, a target that is a link, a folder gone
// meanwhile) goes through copyFile with the full paths.
namespace plat
{

class FolderCopyC
{
public:
    FolderCopyC() = default;
    ~FolderCopyC();
    FolderCopyC(const FolderCopyC&) = delete;
    FolderCopyC& operator=(const FolderCopyC&) = delete;

    // Instrument paths of the two folders. A folder that cannot be opened
    // is no error here: every copy then goes through copyFile.
    void open(std::u16string_view fromFolder, std::u16string_view toFolder);
    void close();
    // Both folders opened and the target listed.
    bool isOpen() const;

    // True when the target folder holds an entry of that name, matched
    // case-insensitively (as a path to it is mapped); from the listing made
    // at open, kept up to date by the copies.
    bool targetExists(std::u16string_view name) const;

    // Copies fromName of the source folder onto toName of the target folder.
    Rc copy(std::u16string_view fromName, std::u16string_view toName, bool failIfExists);

private:
    // The listed entry for name: exact, else the byte-wise smallest
    // case-insensitive match; "" when none.
    std::string listedTarget(std::u16string_view name) const;
    Rc copyOpened(const std::string& fromName, const std::string& toName, bool listed, bool failIfExists,
                   bool& fallBack);

    std::u16string m_fromFolder;
    std::u16string m_toFolder;
    std::string m_toHost;
    int m_fromFd = -1;
    int m_toFd = -1;
    bool m_toStick = false;
    StickSizeT m_stickSize;
    std::vector<std::string> m_targets;
};

} // namespace plat
