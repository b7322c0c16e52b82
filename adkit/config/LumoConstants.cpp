/*
 * Validates configuration server base URLs and stores them in the static strings that
 * LumoUtils::GetDomainStringFromEnum reads on each call, so a change made here shows up in the
 * next lookup.
 */
#include "adkit/config/LumoConstants.h"

namespace cd {

bool LumoConstants::SetDomainBaseURL(DomainName domain, std::string_view url) {
    std::string_view rest;
    if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    // A host is required, and the URL ends in the folder the documents sit in:
    // no query or fragment that the document paths would be appended to.
    if (rest.empty() || rest.front() == '/' ||
        url.find_first_of("?# \t\r\n") != std::string_view::npos)
        return false;
    // The copy is taken before any assignment, so url may view the very string being replaced;
    // back() is valid because a scheme and a host character are present.
    std::string base(url);
    if (base.back() != '/') base += '/';
    switch (domain) {
        case DomainName::DOMAIN_1:
            KEY_DOMAIN_1 = base;
            return true;
        case DomainName::DOMAIN_2:
            KEY_DOMAIN_2 = base;
            return true;
        case DomainName::DOMAIN_3:
            KEY_DOMAIN_3 = base;
            return true;
        case DomainName::DOMAIN_4:
            KEY_DOMAIN_4 = base;
            return true;
        default:
            return false;
    }
}

// Storing DOMAIN_1 first validates url and adds the slash; the other three copy that result, so a
// rejected url changes none of the four.
bool LumoConstants::SetAllDomainBaseURLs(std::string_view url) {
    if (!SetDomainBaseURL(DomainName::DOMAIN_1, url)) return false;
    KEY_DOMAIN_2 = KEY_DOMAIN_3 = KEY_DOMAIN_4 = KEY_DOMAIN_1;
    return true;
}

// These literals repeat the header's initialisers; change both together.
void LumoConstants::ResetDomainBaseURLs() {
    KEY_DOMAIN_1 = "https://config1.citydrive.example/";
    KEY_DOMAIN_2 = "https://config2.citydrive.example/";
    KEY_DOMAIN_3 = "https://config3.citydrive.example/";
    KEY_DOMAIN_4 = "https://config4.citydrive.example/";
}

}  // namespace cd
