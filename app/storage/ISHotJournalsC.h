#pragma once
#include <string>
#include <vector>

// The rollback journals a crash leaves beside the job files, seen to before
// the start attaches the files (SQLite rolls a hot journal back at the first
// read). A commit across several job files names its super-journal (beside
// the main database) at the end of each file's journal by its full host
// path, and the super-journal lists the journals by theirs. SQLite rolls a
// journal back only while the super-journal it names exists; otherwise it
// takes the commit as made and drops the journal. After the root was moved
// or copied those paths lead to the old place, so every one of them is
// pointed at the file of the same name in this folder: the commit is decided
// from this folder alone (a super-journal there: rolled back, in every file;
// none: made), and nothing outside the root is read or removed.
//
// Each file is rewritten beside itself and renamed over the old one, the
// super-journals before the journals, the folder synced after each: a kill
// or a power cut in between leaves either name of each file, and the next
// start finishes the work with the same outcome (every super-journal a
// journal names is checked, the ones already pointed here too). The name is
// summed as this host's SQLite reads it, whichever host wrote the journal.
// A commit that cannot be pointed here (a name longer than SQLite reads, a
// file that cannot be rewritten, the main database in memory while its
// super-journal is here) is not left to SQLite: its files are refused, left
// as they are for a start that can. A journal whose file another program
// holds locked is that program's live journal: it is left alone, and so is
// the commit it names; the file is in use.
class ISHotJournalsC
{
public:
    // folder: the job folder (instrument path); mainFile: SQLite's host path
    // of the main database in it (empty: the main database is in memory and
    // nothing is pointed anywhere). Answers the names of the job files found
    // with a journal beside them; `refused` (when given) gets those of them
    // that must not be opened, as their commit could not be decided here,
    // and `inUse` those another program holds locked. The journals of the
    // files in `leftAlone` (not opened at all: links) are not looked at; a
    // journal that is not a file (a link, a folder) is neither read nor
    // removed, and its job file goes to `notAFile` (SQLite would play
    // whatever the link leads to, or fail at every attach). The other files
    // of a commit whose super-journal lists such a journal go to `refused`:
    // SQLite's rollback of any of them reads it.
    static std::vector<std::u16string> repoint(const std::u16string& folder, const std::string& mainFile,
                                               std::vector<std::u16string>* refused = nullptr,
                                               std::vector<std::u16string>* inUse = nullptr,
                                               const std::vector<std::u16string>* leftAlone = nullptr,
                                               std::vector<std::u16string>* notAFile = nullptr);
    // Whether a journal (instrument path) names a super-journal of this base
    // name at its end, as SQLite reads it; one that is there but cannot be
    // read, or is not a file (never read through), is taken to name it.
    static bool namesSuperJournal(const std::u16string& journal, const std::string& superBase);
    // The journals a super-journal (instrument path) lists, host paths as
    // SQLite wrote them; false when it cannot be read whole.
    static bool listedJournals(const std::u16string& superJournal, std::vector<std::string>& journals);
};
