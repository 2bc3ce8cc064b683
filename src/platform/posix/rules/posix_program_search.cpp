/*
 * Lists the paths a PATH search tries for a program name, one for each colon-separated entry of
 * PATH.
 */
#include "platform/posix/rules/posix_program_search.h"

std::vector<std::string> ProgramCandidates(const std::string& name, const char* pathVariable) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return {name};
    const std::string path = pathVariable != nullptr ? pathVariable : "/bin:/usr/bin";
    std::vector<std::string> candidates;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type end = path.find(':', start);
        const std::string folder = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty entry gives the bare name. Example: with PATH "/usr/bin::/bin", the name x
        // gives "/usr/bin/x", "x", "/bin/x".
        candidates.push_back(folder.empty() ? name : folder + "/" + name);
        if (end == std::string::npos) return candidates;
        start = end + 1;
    }
}
