// Fuzzes what the sign-up tool takes from outside: the base address its server sends (trimmed and checked) and the
// notice built from it with any name, address and command line. Input: reply, then name, address and command line,
// separated by 0 bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/signup/Signup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts(4);
    size_t part = 0;
    for (size_t i = 0; i < size && part < parts.size(); ++i) {
        if (data[i] == 0)
            ++part;
        else
            parts[part] += (char)data[i];
    }
    char base[kUrlSize];
    snprintf(base, sizeof base, "%s", parts[0].c_str());
    if (!TrimBaseUrl(base))
        return 0;
    const bool valid = IsValidEmail(parts[2].c_str());
    char url[kUrlSize], shown[kUrlSize + 8];
    const bool built = BuildNoticeUrl(base, parts[1].c_str(), parts[2].c_str(), valid, parts[3].c_str(), false, url,
                                      sizeof url);
    const bool masked = BuildNoticeUrl(base, parts[1].c_str(), parts[2].c_str(), valid, parts[3].c_str(), true,
                                       shown, sizeof shown);
    if (built && (strncmp(url, base, strlen(base)) != 0 || strchr(url, ' ') || strchr(url, '#')))
        abort();                        // the notice is the base address and a query that nothing can break
    if (built && !masked)
        abort();                        // the masked form always fits where the notice does
    return 0;
}
