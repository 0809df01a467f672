// The maker's web server and the connection test that decides whether the tool shows anything at all.
#include "tools/signup/Signup.h"

#include <cstdio>
#include <cstdlib>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#ifndef KABOLTER_UPDATER_DEFAULT_SERVER
#define KABOLTER_UPDATER_DEFAULT_SERVER "http://www.brindlemox.com"
#endif

const char* MakerServer() {
    const char* server = getenv("KABOLTER_UPDATER_SERVER");
    return server && server[0] ? server : KABOLTER_UPDATER_DEFAULT_SERVER;
}

// ================
// IsConnected
// Connecting a datagram socket sends nothing: it only asks the system for a route to the address, which fails at
// once on a machine without a usable network.
// ================
bool IsConnected(const char* server) {
    HttpAddress address;
    if (!ParseHttpAddress(server, false, &address))
        return false;
    char port[8];
    snprintf(port, sizeof port, "%d", address.port);
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.host, port, &hints, &found) != 0)
        return false;
    bool routed = false;
    for (addrinfo* a = found; a && !routed; a = a->ai_next) {
        const int s = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0)
            continue;
        routed = connect(s, a->ai_addr, a->ai_addrlen) == 0;
        close(s);
    }
    freeaddrinfo(found);
    return routed;
}
