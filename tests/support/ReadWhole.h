#pragma once
// A whole file's bytes in one go (empty when it cannot be opened). Reading
// through istreambuf_iterator costs a call per byte, which the sanitizer
// builds make seconds for the pictures, images and pools the tests read.
#include <fstream>
#include <string>
#include <vector>

template <class BytesT = std::string>
BytesT readWhole(const std::string& path)
{
    BytesT bytes;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    return bytes;
}
