#pragma once
// The rule every HTTP backend applies to an address before it is fetched: https anywhere,
// plain http only to this machine (a loopback host), nothing else.

#include <string>

namespace ts {

// Why an address with this scheme and host may not be fetched, or "" when it may. The scheme
// is compared without regard to case; the host is a name or an IPv4 or [IPv6] literal.
std::string UrlRefusal(const std::string& scheme, const std::string& host);

} // namespace ts
