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
    // Sized from the end position where there is one; read on in blocks
    // past it (a file that grew meanwhile) or without one (/proc, pipes).
    in.seekg(0, std::ios::end);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    in.clear();
    in.seekg(0);
    if (size > 0 && in) {
        bytes.resize(std::size_t(size));
        in.read(reinterpret_cast<char*>(&bytes[0]), size);
        bytes.resize(std::size_t(in.gcount()));
    }
    in.clear();
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    return bytes;
}
