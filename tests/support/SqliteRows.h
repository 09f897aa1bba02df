#pragma once
// The rows of a job file as the sqlite3 program reads them (an outside
// reader): id, type, text id and the record's bytes, one line per row in
// id order, so a row added, gone or changed shows.
#include <cstdio>
#include <string>
#include <vector>

inline std::vector<std::string> sqliteRows(const std::string& file)
{
    std::vector<std::string> out;
    FILE* pipe = popen(("/usr/bin/sqlite3 -readonly '" + file +
                        "' 'SELECT fs_recid, fs_itemtype, fs_textid, hex(fs_object) FROM fs_main "
                        "ORDER BY fs_recid;' 2>&1")
                           .c_str(),
                       "r");
    if (pipe == nullptr)
        return {"popen failed"};
    std::string line;
    for (int c = fgetc(pipe); c != EOF; c = fgetc(pipe))
    {
        if (c != '\n')
        {
            line += static_cast<char>(c);
            continue;
        }
        out.push_back(line);
        line.clear();
    }
    if (!line.empty())
        out.push_back(line);
    pclose(pipe);
    return out;
}
