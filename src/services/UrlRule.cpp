/*
 * Judges an address by the spelling of its scheme and host alone: no name is looked up, so a name
 * that resolves to this machine is still refused over plain http unless it is "localhost".
 */
#include "services/UrlRule.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace ts {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool IsLoopbackHost(const std::string& host) {
    std::string h = Lower(host);
    if (h == "localhost")
        return true;
    // inet_pton takes the bare address, so "[::1]" becomes "::1" here.
    if (h.size() > 2 && h.front() == '[' && h.back() == ']')
        h = h.substr(1, h.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, h.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, h.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

} // namespace

std::string UrlRefusal(const std::string& scheme, const std::string& host) {
    const std::string s = Lower(scheme);
    if (s == "https")
        return "";
    if (s != "http")
        return "scheme '" + s + "' is not http or https";
    if (!IsLoopbackHost(host))
        return "plain http is allowed only to this machine; use https";
    return "";
}

} // namespace ts
