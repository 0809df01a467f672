// The sign-up tool's text helpers: the e-mail test, percent-encoding, the checks of the addresses it is given or
// fetches, and the notice address itself. Nothing typed reaches the notice without being encoded.
#include "tools/signup/Signup.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsUnreserved(unsigned char c) { return isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool IsSubDelim(unsigned char c) { return c && strchr("!$&'()*+,;=", c) != nullptr; }

bool IsEscape(const char* p) { return p[0] == '%' && isxdigit((unsigned char)p[1]) && isxdigit((unsigned char)p[2]); }

// Appends to a fixed buffer; once something did not fit, every later append fails too.
class UrlBuilder {
public:
            UrlBuilder(char* out, size_t size) : m_out(out), m_size(size), m_length(0), m_ok(size > 0) {
                if (m_ok) m_out[0] = 0;
            }
    void    Append(const char* text) {
                const size_t n = strlen(text);
                if (!m_ok || m_length + n + 1 > m_size) { m_ok = false; return; }
                memcpy(m_out + m_length, text, n + 1);
                m_length += n;
            }
    void    AppendChar(char c) { const char s[2] = {c, 0}; Append(s); }
    bool    Ok() const { return m_ok; }

private:
    char*   m_out;
    size_t  m_size;
    size_t  m_length;
    bool    m_ok;
};

// The command line goes into the query as given, but a character that would end or break the query (a blank, '#',
// a stray '%', a control or non-ASCII byte) is escaped, so the tail can add parameters and nothing else.
void AppendQueryText(UrlBuilder* url, const char* text) {
    for (const char* p = text; *p; ++p) {
        const unsigned char c = (unsigned char)*p;
        if (IsUnreserved(c) || IsSubDelim(c) || c == ':' || c == '@' || c == '/' || c == '?' || IsEscape(p)) {
            url->AppendChar((char)c);
        } else {
            char escape[4];
            snprintf(escape, sizeof escape, "%%%02X", c);
            url->Append(escape);
        }
    }
}

} // namespace

// ================
// UrlEncode
// ================
int UrlEncode(const char* text, char* output, int size, int flags) {
    if (!text || !output || size <= 0)
        return 0;
    int written = 0;
    output[0] = 0;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        if (written + 4 >= size) {
            output[0] = 0;
            return -2;
        }
        const unsigned char c = *p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            output[written++] = (char)c;
        else if (c == ' ' && (flags & 1))
            output[written++] = '+';
        else
            written += snprintf(output + written, (size_t)(size - written), "%%%02X", c);
    }
    output[written] = 0;
    return written;
}

// ================
// IsValidEmail
// ================
bool IsValidEmail(const char* text) {
    if (!text || strlen(text) < 5)
        return false;
    const char* at = strchr(text, '@');
    return at && strchr(at + 1, '.') != nullptr;
}

const char* AsText(const char* path) { return path; }

// ================
// ParseHttpAddress
// ================
bool ParseHttpAddress(const char* text, bool withPath, HttpAddress* out) {
    if (!text)
        return false;
    HttpAddress a = {};
    const char* p;
    if (strncasecmp(text, "http://", 7) == 0) {
        p = text + 7;
    } else if (strncasecmp(text, "https://", 8) == 0) {
        a.https = true;
        p = text + 8;
    } else
        return false;
    a.port = a.https ? 443 : 80;

    // The host: a bracketed IPv6 address or a name of letters, digits, '-' and '.'.
    size_t hostLength = 0;
    if (*p == '[') {
        const char* end = strchr(p, ']');
        if (!end || end == p + 1)
            return false;
        for (const char* q = p + 1; q < end; ++q)
            if (!isxdigit((unsigned char)*q) && *q != ':' && *q != '.')
                return false;
        hostLength = (size_t)(end - p - 1);
        if (hostLength >= sizeof a.host)
            return false;
        memcpy(a.host, p + 1, hostLength);
        p = end + 1;
    } else {
        while (isalnum((unsigned char)p[hostLength]) || p[hostLength] == '-' || p[hostLength] == '.')
            ++hostLength;
        if (hostLength == 0 || hostLength >= sizeof a.host || p[0] == '.' || p[0] == '-')
            return false;
        memcpy(a.host, p, hostLength);
        p += hostLength;
    }
    a.host[hostLength] = 0;

    if (*p == ':') {
        ++p;
        long port = 0;
        int digits = 0;
        while (isdigit((unsigned char)*p) && digits < 6) {
            port = port * 10 + (*p++ - '0');
            ++digits;
        }
        if (digits == 0 || port < 1 || port > 65535)
            return false;
        a.port = (int)port;
    }

    if (*p) {
        if (!withPath || *p != '/')
            return false;
        for (; *p; ++p) {
            const unsigned char c = (unsigned char)*p;
            if (IsEscape(p))
                p += 2;
            else if (!IsUnreserved(c) && !IsSubDelim(c) && c != ':' && c != '@' && c != '/')
                return false;
        }
    }
    if (out)
        *out = a;
    return true;
}

// ================
// TrimBaseUrl
// ================
bool TrimBaseUrl(char* text) {
    if (!text)
        return false;
    size_t start = 0, end = strlen(text);
    while (start < end && isspace((unsigned char)text[start]))
        ++start;
    while (end > start && isspace((unsigned char)text[end - 1]))
        --end;
    memmove(text, text + start, end - start);
    text[end - start] = 0;
    return ParseHttpAddress(text, true, nullptr);
}

// ================
// BuildNoticeUrl
// The address is built whole or not at all: a field or a notice that does not fit is refused, never cut.
// ================
bool BuildNoticeUrl(const char* base, const char* name, const char* email, bool emailValid, const char* commandLine,
                    bool masked, char* url, size_t size) {
    char nameText[kFieldSize], emailText[kFieldSize];
    snprintf(nameText, sizeof nameText, "%s", name ? name : "");
    snprintf(emailText, sizeof emailText, "%s", email ? email : "");
    if (!IsValidEmail(emailText))
        emailText[0] = 0;

    UrlBuilder out(url, size);
    out.Append(base ? base : "");
    out.Append("?install=true");
    if (emailValid && emailText[0]) {
        char encodedName[kEncodedSize], encodedEmail[kEncodedSize];
        if (UrlEncode(nameText, encodedName, sizeof encodedName, 0) < 0 ||
            UrlEncode(emailText, encodedEmail, sizeof encodedEmail, 0) < 0) {
            url[0] = 0;
            return false;
        }
        out.Append("&a=s");
        if (nameText[0]) {
            out.Append("&name=");
            out.Append(masked ? "***" : encodedName);
        }
        out.Append("&email=");
        out.Append(masked ? "***" : encodedEmail);
    }
    if (commandLine && strlen(commandLine) > 1) {
        out.Append("&");
        AppendQueryText(&out, commandLine);
    }
    if (!out.Ok() && url && size)
        url[0] = 0;
    return out.Ok();
}
