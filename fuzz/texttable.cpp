// Fuzzes the text-table helpers the way the table readers use them: find a block, read its lines, split fields,
// look up keys. The first line of the input names the block.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back(0);
    char* nameEnd = strchr(text.data(), '\n');
    if (!nameEnd)
        return 0;
    *nameEnd = 0;
    const char* name = text.data();
    char* body = nameEnd + 1;

    char value[64];
    GetKeyValue(body, "Gravity", value, sizeof value);
    float f;
    GetKeyFloat(body, "Wind", &f);

    char* start = nullptr;
    char* end = nullptr;
    if (*name && FindBlock(body, name, &start, &end) == 0) {
        const char* p = start;
        SkipBlanks(&p);
        SkipLineEnds(&p);
        char line[kMaxTableLine + 1];
        StringArray columns;
        int n;
        while ((n = CopyLine(p, line, kMaxTableLine)) > 0) {
            if ((size_t)n != strlen(line))
                abort();
            StringArray fields;
            SplitString(line, "\t", &fields);
            if (columns.Count() == 0)
                columns = fields;
            p += n;
            SkipLineEnds(&p);
        }
        RestoreBlockEnd(end);
        if (*end != '}')
            abort();
    }
    return 0;
}
