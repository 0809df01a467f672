// makepak: packs every file below a folder into a "data.pak" archive. Entry names are the files' paths relative
// to the folder with backslashes, exact case ("gui\arrow.bmp"). Refuses empty names, the byte 0xFF and
// duplicates; the output depends only on the files, not on the order the file system lists them.
// Usage: makepak FOLDER OUTPUT.pak
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/PakWriter.h"

namespace fs = std::filesystem;

static bool ReadWhole(const fs::path& path, std::vector<unsigned char>* out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    out->clear();
    unsigned char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        out->insert(out->end(), chunk, chunk + n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: makepak FOLDER OUTPUT.pak\n");
        return 2;
    }
    fs::path root(argv[1]);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        fprintf(stderr, "makepak: %s is not a folder\n", argv[1]);
        return 1;
    }
    fs::path output = fs::weakly_canonical(fs::path(argv[2]), ec);

    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && fs::weakly_canonical(it->path()) != output)
            files.push_back(it->path());
    if (ec) {
        fprintf(stderr, "makepak: cannot list %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }

    PakWriter writer;
    std::vector<unsigned char> bytes;
    for (const fs::path& file : files) {
        std::string name = file.lexically_relative(root).generic_string();
        if (name.find('\\') != std::string::npos) {
            fprintf(stderr, "makepak: %s: a backslash in a file name would read as a folder\n", name.c_str());
            return 1;
        }
        for (char& c : name)
            if (c == '/')
                c = '\\';
        if (!ReadWhole(file, &bytes)) {
            fprintf(stderr, "makepak: cannot read %s\n", file.c_str());
            return 1;
        }
        int r = bytes.size() > 0x7FFFFFFFu ? (int)PakWriter::TooLarge
                                           : writer.Add(name.c_str(), bytes.data(), (uint32_t)bytes.size());
        if (r != PakWriter::Ok) {
            fprintf(stderr, "makepak: %s: %s\n", name.c_str(), PakWriter::ResultText(r));
            return 1;
        }
    }
    int r = writer.Write(argv[2]);
    if (r != PakWriter::Ok) {
        fprintf(stderr, "makepak: %s: %s\n", argv[2], PakWriter::ResultText(r));
        return 1;
    }
    printf("makepak: %d files into %s\n", writer.Count(), argv[2]);
    return 0;
}
